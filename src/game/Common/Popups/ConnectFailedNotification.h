#pragma once
// The no-connection notice: opened instead of going on when the player starts something
// that needs the network while the device is offline. It lies on the popup layer, so it
// counts as an open popup and the back key closes it. At most one is open; show() while
// one is open only queues its callback. However the notice leaves the layer (its veil, its
// close button, the back key, all popups closed), it is disposed once and the callbacks
// queued until then run once each, in order.
#include <functional>
#include <memory>
#include <vector>

#include "game/Common/Popups/BaseNotificationClass.h"
#include "game/Common/Utils/CustomButton.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

namespace platform {
class TouchEvent;
}

namespace tozzle {

class ConnectFailedNotification : public BaseNotificationClass {
public:
    using Callback = std::function<void()>;

    static constexpr double TITLE_FONT_SIZE = 120;    // design units
    static constexpr double MESSAGE_FONT_SIZE = 80;

    // Opens the notice, or queues the callback when one is open. The callback (may be none)
    // runs once when the notice closes.
    static void show(Callback callback = {});
    // Closes the open notice and runs the queued callbacks; nothing when none is open.
    static void hide();
    // The open notice, or none.
    static std::shared_ptr<ConnectFailedNotification> instance() { return _instance.lock(); }
    // Forgets the open notice and the queued callbacks without running them (tests).
    static void reset();

    // `closeAction` runs when a touch ends on the veil or the close button.
    explicit ConnectFailedNotification(Callback closeAction);

    void updateView(platform::Event& event) override;
    void dispose() override;

    const std::shared_ptr<CustomButton>& closeButton() const { return _btnClose; }
    const std::shared_ptr<platform::Image>& panel() const { return _panel; }

private:
    void onTouch(platform::TouchEvent& event);

    static std::weak_ptr<ConnectFailedNotification> _instance;
    static std::vector<Callback> _clsoeCallBacks;

    Callback _closeAction;
    std::shared_ptr<platform::Image> _panel, _icon;
    std::shared_ptr<CustomButton> _btnClose;
    std::shared_ptr<platform::TextField> _title, _message;
};

}  // namespace tozzle
