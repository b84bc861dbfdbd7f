/*
 * Shows one notice that the connection failed and collects the callbacks of everyone who asked for
 * it. show() queues a callback and opens a notice if none exists; the notice's close action is
 * hide(), which takes it off the layer. The queue is shared by the class and is emptied in
 * dispose(), so closing by any route that disposes the notice runs the callbacks.
 */
#include "game/Common/Popups/ConnectFailedNotification.h"

#include "game/Common/Popups/DialogText.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "game/Main.h"
#include "platform/display/TouchEvent.h"

namespace tozzle {

std::weak_ptr<ConnectFailedNotification> ConnectFailedNotification::_instance;
std::vector<ConnectFailedNotification::Callback> ConnectFailedNotification::_clsoeCallBacks;

void ConnectFailedNotification::show(Callback callback) {
    // Queued before the check, so the callback is kept whether or not a notice is already open. An
    // empty one is queued too and skipped later.
    _clsoeCallBacks.push_back(std::move(callback));
    if (!_instance.expired()) return;
    auto notice = std::make_shared<ConnectFailedNotification>(&ConnectFailedNotification::hide);
    _instance = notice;
    Main::getInstance()->popupLayer()->addChild(notice);
}

// The locked pointer keeps the notice alive until its dispose, callbacks included, has returned.
void ConnectFailedNotification::hide() {
    // Leaving the layer disposes the notice, and dispose runs the callbacks.
    if (auto notice = _instance.lock()) notice->removeFromParent(true);
}

void ConnectFailedNotification::reset() {
    _instance.reset();
    _clsoeCallBacks.clear();
}

ConnectFailedNotification::ConnectFailedNotification(Callback closeAction) : _closeAction(std::move(closeAction)) {
    addVeilAndContent();
    _panel = addPanel();
    const double w = _panel->width(), h = _panel->height();

    _icon = std::make_shared<platform::Image>(SceneTexture::get("pop/no_wifi"));
    _icon->setPivotX(_icon->width() / 2);
    _icon->setPivotY(_icon->height() / 2);
    _icon->setPosition(w / 2, h / 2);
    _content->addChild(_icon);

    _title = DialogText::make("notif_connect_failed/title", TITLE_FONT_SIZE, w * 0.8, h * 0.2);
    _title->setPosition(w * 0.1, h * 0.06);
    _content->addChild(_title);
    _message = DialogText::make("notif_connect_failed/lb_msg", MESSAGE_FONT_SIZE, w * 0.84, h * 0.22);
    _message->setPosition(w * 0.08, h * 0.72);
    _content->addChild(_message);

    _btnClose = addCloseButton(*_panel);

    addEventListener(platform::TouchEvent::TOUCH,
                     [this](platform::Event& e) { onTouch(static_cast<platform::TouchEvent&>(e)); });
}

void ConnectFailedNotification::onTouch(platform::TouchEvent& event) {
    if (event.getTouch(_veil.get(), platform::TouchPhase::Ended) || event.getTouch(_btnClose.get(), platform::TouchPhase::Ended))
        if (_closeAction) _closeAction();
}

void ConnectFailedNotification::updateView(platform::Event& event) {
    BaseNotificationClass::updateView(event);
    centreOnStage();
}

void ConnectFailedNotification::dispose() {
    if (isDisposed()) return;
    BaseNotificationClass::dispose();
    // A notice that is not the current one, for instance after reset(), leaves the queue alone.
    if (_instance.lock().get() != this) return;
    // Cleared before the callbacks run: a callback that calls show() then finds no open notice and
    // gets a new one, and its own callback waits in the emptied queue for that notice to close.
    _instance.reset();
    // Callbacks may show a new notice: run a copy, emptied first.
    auto callbacks = std::move(_clsoeCallBacks);
    _clsoeCallBacks.clear();
    for (auto& callback : callbacks)
        if (callback) callback();
}

}  // namespace tozzle
