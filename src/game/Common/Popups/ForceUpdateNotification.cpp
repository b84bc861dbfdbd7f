/*
 * Shows a notice whose one active control is the update button. The constructor lays out the
 * button before the message, because the message's height depends on the button's. A view-mode
 * event centres the notice again, and a touch that ends on the button runs the given action while
 * the notice stays open.
 */
#include "game/Common/Popups/ForceUpdateNotification.h"

#include <algorithm>

#include "game/Common/Popups/DialogText.h"
#include "game/Services/Locale.h"
#include "platform/display/TouchEvent.h"

namespace tozzle {

ForceUpdateNotification::ForceUpdateNotification(std::function<void()> updateAction)
    : _updateAction(std::move(updateAction)) {
    addVeilAndContent();
    _panel = addPanel();
    const double w = _panel->width(), h = _panel->height();

    _btnUpdate = addButton("pop/btn_0", Locale::getText("notif_force_update/btn_update"), w / 2, h * 0.8);

    _title = DialogText::make("notif_force_update/title", TITLE_FONT_SIZE, w * 0.8, h * 0.2);
    _title->setPosition(w * 0.1, h * 0.06);
    _content->addChild(_title);
    // The message fills the room between the title and the button, never under the button.
    const double messageTop = h * 0.28, buttonTop = h * 0.8 - _btnUpdate->height() / 2;
    // With a panel 1000 high and a button 200 high, the button's top is at 700 and the message
    // gets 700 - 20 - 280 = 400. A very tall button would make this negative, so it stops at 0.
    _message = DialogText::make("notif_force_update/lb_msg", MESSAGE_FONT_SIZE, w * 0.84,
                                std::max(0.0, buttonTop - h * 0.02 - messageTop));
    _message->setPosition(w * 0.08, messageTop);
    _content->addChild(_message);

    addEventListener(platform::TouchEvent::TOUCH,
                     [this](platform::Event& e) { onTouch(static_cast<platform::TouchEvent&>(e)); });
}

void ForceUpdateNotification::onTouch(platform::TouchEvent& event) {
    // The veil is not asked, so a touch there has no effect here.
    if (event.getTouch(_btnUpdate.get(), platform::TouchPhase::Ended) && _updateAction) _updateAction();
}

void ForceUpdateNotification::updateView(platform::Event& event) {
    BaseNotificationClass::updateView(event);
    centreOnStage();
}

}  // namespace tozzle
