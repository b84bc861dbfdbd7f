#pragma once
// The forced-update notice: shown at start-up when the game server requires a newer
// application. The scene flow adds it to the root itself, above every layer; it has no
// close, and its veil swallows every touch, so nothing below it can be touched. Each
// release of its update button runs the update action.
#include <functional>
#include <memory>

#include "game/Common/Popups/BaseNotificationClass.h"
#include "game/Common/Utils/CustomButton.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

namespace platform {
class TouchEvent;
}

namespace tozzle {

class ForceUpdateNotification : public BaseNotificationClass {
public:
    static constexpr double TITLE_FONT_SIZE = 120;    // design units
    static constexpr double MESSAGE_FONT_SIZE = 60;

    explicit ForceUpdateNotification(std::function<void()> updateAction);

    void updateView(platform::Event& event) override;

    const std::shared_ptr<CustomButton>& updateButton() const { return _btnUpdate; }
    const std::shared_ptr<platform::TextField>& message() const { return _message; }

private:
    void onTouch(platform::TouchEvent& event);

    std::function<void()> _updateAction;
    std::shared_ptr<platform::Image> _panel;
    std::shared_ptr<CustomButton> _btnUpdate;
    std::shared_ptr<platform::TextField> _title, _message;
};

}  // namespace tozzle
