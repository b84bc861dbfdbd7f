/*
 * Shows a question with a confirm and a cancel button and runs the callback that matches the
 * player's answer. show() replaces the dialog still open, remembers the new one weakly and hands
 * it to the popup layer, which keeps it alive. A finished touch goes from onTouch to answer(),
 * which runs the callback and then removes the dialog. Disposal clears the shared pointer.
 */
#include "game/Common/Popups/ConfirmNotification.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Popups/DialogText.h"
#include "game/Common/Popups/PopupsManager.h"
#include "game/Main.h"
#include "game/Services/Locale.h"
#include "platform/display/TouchEvent.h"

namespace tozzle {

std::weak_ptr<ConfirmNotification> ConfirmNotification::_instance;

void ConfirmNotification::show(Callback onConfirm, Callback onCancel) {
    // The old dialog is removed before the new one is stored, and neither of its callbacks is run.
    PopupsManager::removeAndDispose(_instance.lock());
    auto dialog = std::make_shared<ConfirmNotification>(std::move(onConfirm), std::move(onCancel));
    _instance = dialog;
    Main::getInstance()->popupLayer()->addChild(dialog);
}

ConfirmNotification::ConfirmNotification(Callback onConfirm, Callback onCancel)
    : _onConfirm(std::move(onConfirm)), _onCancel(std::move(onCancel)) {
    addVeilAndContent();
    _panel = addPanel();
    const double w = _panel->width(), h = _panel->height();
    _btnClose = addCloseButton(*_panel);

    const auto& set = AppConfig::resourceSize();
    const double boxW = set.scaleFactorMultiplier(MESSAGE_WIDTH), boxH = set.scaleFactorMultiplier(MESSAGE_HEIGHT);
    _message = DialogText::make("notif_confirm/lb_msg", MESSAGE_FONT_SIZE, boxW, boxH);
    // Centres the box across the panel: a 620 wide box on an 800 wide panel starts at 90.
    _message->setPosition((w - boxW) / 2, h * 0.04);
    _content->addChild(_message);

    _btnConfirm = addButton("pop/btn_1", Locale::getText("notif_confirm/btn_confirm"), w / 2, h * 0.58);
    _btnCancel = addButton("pop/btn_0", Locale::getText("notif_confirm/btn_cancel"), w / 2, h * 0.86);

    addEventListener(platform::TouchEvent::TOUCH,
                     [this](platform::Event& e) { onTouch(static_cast<platform::TouchEvent&>(e)); });
}

void ConfirmNotification::onTouch(platform::TouchEvent& event) {
    auto endsOn = [&](const platform::DisplayObjectPtr& target) {
        return event.getTouch(target.get(), platform::TouchPhase::Ended) != nullptr;
    };
    if (endsOn(_btnConfirm))
        answer(_onConfirm);
    else if (endsOn(_veil) || endsOn(_btnClose) || endsOn(_btnCancel))
        answer(_onCancel);
}

void ConfirmNotification::answer(const Callback& callback) {
    // The callback is a reference to a member, so this pointer keeps the running function alive as
    // well as the dialog.
    auto self = shared_from_this();  // the callback may drop the last other owner
    if (callback) callback();
    PopupsManager::removeAndDispose(self);
}

void ConfirmNotification::updateView(platform::Event& event) {
    BaseNotificationClass::updateView(event);
    centreOnStage();
}

void ConfirmNotification::dispose() {
    // A second call does nothing. The shared pointer is cleared below just when it still names
    // this dialog, so an older one going late cannot make a newer one forgotten.
    if (isDisposed()) return;
    // Whichever way it goes (its answer, the back key, all popups closed, the next show).
    if (_instance.lock().get() == this) _instance.reset();
    BaseNotificationClass::dispose();
}

}  // namespace tozzle
