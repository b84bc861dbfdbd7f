/*
 * Registers with the Android push service and passes each registration id it reports to the
 * current token handler.
 */
#include "game/Services/notification/GCM.h"

#include "platform/native/GcmPush.h"

namespace tozzle {

GCM::GCM() = default;

GCM::~GCM() {
    if (_push) _push->removeEventListener(_listener);
}

void GCM::init(const std::string& senderId, TokenHandler onToken) {
    _senderId = senderId;
    _onToken = std::move(onToken);
    // Subscribed once, before registering; a repeated init replaces the sender id and handler and
    // registers again without a second listener.
    if (!_push) {
        _push = platform::GcmPush::shared();
        _listener = _push->addEventListener([this](const platform::GcmPushEvent& e) { onEvent(e); });
    }
    _push->registerPush(_senderId);
}

void GCM::onEvent(const platform::GcmPushEvent& event) {
    // Unregistration, messages and errors change nothing: a later start registers again.
    if (event.kind != platform::GcmPushEvent::Kind::Registered) return;
    _token = event.text;
    if (_onToken) _onToken(_token);
}

}  // namespace tozzle
