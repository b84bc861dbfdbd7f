/*
 * Subscribes to the remote notifier, hands each token to the handler and collects incoming
 * notifications in a list. A listener id of 0 means not registered, which lets init and onActivate
 * run repeatedly without doubling listeners.
 */
#include "game/Services/notification/APNS.h"

#include "platform/native/RemoteNotifier.h"
#include "platform/runtime/Runtime.h"

namespace tozzle {

APNS::APNS() = default;

APNS::~APNS() {
    // The listeners capture this, so they must be gone before the object is.
    if (_notifier) {
        _notifier->removeListener(_tokenListener);
        _notifier->removeListener(_notificationListener);
    }
    if (_activateListener) platform::Runtime::instance().removeListener({_activateListener});
}

void APNS::init(const std::string&, TokenHandler onToken) {
    _onToken = std::move(onToken);
    if (!_notifier) _notifier = platform::RemoteNotifier::shared();
    const auto styles = _notifier->supportedNotificationStyles();
    // With no supported style nothing is registered or subscribed, and no token will come.
    if (styles.empty()) return;
    // Registered before subscribe, so a token that arrives at once is not missed.
    listenForToken();
    if (!_notificationListener)
        _notificationListener =
            _notifier->onNotification([this](const nlohmann::json& payload) { _notifications.push_back(payload); });
    _notifier->subscribe({{"notificationStyles", styles}});
    if (!_activateListener) _activateListener = platform::Runtime::instance().onActivate([this] { onActivate(); }).value;
}

void APNS::listenForToken() {
    if (!_tokenListener) _tokenListener = _notifier->onToken([this](const std::string& token) { onToken(token); });
}

void APNS::onToken(const std::string& token) {
    _token = token;
    _notifier->removeListener(_tokenListener);
    // Back to 0 so that the next onActivate registers again; each registration delivers one token.
    // The handler runs last, when token() already returns the new value.
    _tokenListener = 0;
    if (_onToken) _onToken(token);
}

void APNS::onActivate() {
    listenForToken();
    _notifier->subscribe();
}

}  // namespace tozzle
