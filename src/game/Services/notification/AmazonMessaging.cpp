/*
 * Asks the Kindle extension for the device's registration id, stores it as the token and passes it
 * to the handler given to init.
 */
#include "game/Services/notification/AmazonMessaging.h"

#include "game/Services/notification/AirAmazonMessaging.h"
#include "game/Services/notification/AirAmazonMessagingEvent.h"

namespace tozzle {

AmazonMessaging::AmazonMessaging() = default;

AmazonMessaging::~AmazonMessaging() { _listener.remove(); }

void AmazonMessaging::init(const std::string&, TokenHandler onToken) {
    _onToken = std::move(onToken);
    auto& messaging = AirAmazonMessaging::getInstance();
    // A repeated init drops the earlier listener first, so a single answer is not handled twice.
    _listener.remove();
    _listener = messaging.addEventListener(AirAmazonMessagingEvent::REGISTRATION_ID_RECIVED, [this](platform::Event& e) {
        const auto* event = dynamic_cast<AirAmazonMessagingEvent*>(&e);
        if (!event) return;
        _token = event->registrationId;
        _listener.remove();
        if (_onToken) _onToken(_token);
    });
    // Asked for after listening, so that an answer raised at once is not missed.
    messaging.registerDevice();
}

}  // namespace tozzle
