#pragma once
// The small yes-or-no dialog that asks the player to confirm an action (the boosters bar asks
// before a booster is applied). It lies on the popup layer, so it counts as an open popup and
// the back key closes it, without a callback. At most one is open: a second show replaces
// the first, whose callbacks never run. A tap on the veil, the close or the cancel button
// cancels; each dialog runs at most one callback, before it goes.
#include <functional>
#include <memory>

#include "game/Common/Popups/BaseNotificationClass.h"
#include "platform/display/TextField.h"

namespace platform {
class TouchEvent;
}

namespace tozzle {

class ConfirmNotification : public BaseNotificationClass {
public:
    using Callback = std::function<void()>;

    static constexpr double MESSAGE_FONT_SIZE = 120;  // design units
    static constexpr double MESSAGE_WIDTH = 620;
    static constexpr double MESSAGE_HEIGHT = 260;

    // Opens a dialog on top of the popup layer, after closing one still open.
    static void show(Callback onConfirm, Callback onCancel = {});
    // The open dialog, or none.
    static std::shared_ptr<ConfirmNotification> instance() { return _instance.lock(); }
    // Forgets the open dialog (tests).
    static void reset() { _instance.reset(); }

    ConfirmNotification(Callback onConfirm, Callback onCancel);

    void updateView(platform::Event& event) override;
    void dispose() override;

    const std::shared_ptr<CustomButton>& closeButton() const { return _btnClose; }
    const std::shared_ptr<CustomButton>& confirmButton() const { return _btnConfirm; }
    const std::shared_ptr<CustomButton>& cancelButton() const { return _btnCancel; }
    const std::shared_ptr<platform::TextField>& message() const { return _message; }

private:
    void onTouch(platform::TouchEvent& event);
    // Runs the callback, when given, then the dialog goes.
    void answer(const Callback& callback);

    static std::weak_ptr<ConfirmNotification> _instance;

    Callback _onConfirm, _onCancel;
    platform::ImagePtr _panel;
    std::shared_ptr<CustomButton> _btnClose, _btnConfirm, _btnCancel;
    std::shared_ptr<platform::TextField> _message;
};

}  // namespace tozzle
