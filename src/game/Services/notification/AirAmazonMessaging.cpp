/*
 * Connects the native extension's status channel to game events: registerDevice sends the request,
 * and the answer arrives later through onStatus, which dispatches it to listeners. Add listeners
 * before registering, because the registration id is not stored here.
 */
#include "game/Services/notification/AirAmazonMessaging.h"

#include <stdexcept>

#include "game/Common/Utils/Singleton.h"
#include "game/Services/notification/AirAmazonMessagingEvent.h"
#include "platform/native/AmazonMessagingContext.h"

namespace tozzle {

AirAmazonMessaging& AirAmazonMessaging::getInstance() { return Singleton<AirAmazonMessaging>::instance(); }

void AirAmazonMessaging::reset() { Singleton<AirAmazonMessaging>::reset(); }

AirAmazonMessaging::AirAmazonMessaging() {
    // Checked before claim() so that a second construction fails with this class's own message,
    // before it opens a context or adds a listener.
    if (Singleton<AirAmazonMessaging>::exists()) throw std::logic_error(SINGLETON_ERROR);
    Singleton<AirAmazonMessaging>::claim();
    _context = platform::AmazonMessagingContext::shared();
    _statusListener = _context->addStatusListener(
        [this](const std::string& code, const std::string& level) { onStatus(code, level); });
}

AirAmazonMessaging::~AirAmazonMessaging() {
    // The listener captures this and the context is shared, so it could outlive this object and
    // call into it.
    if (_context) _context->removeStatusListener(_statusListener);
}

void AirAmazonMessaging::registerDevice() {
    if (_context) _context->call("registerDevice");
}

void AirAmazonMessaging::onStatus(const std::string& code, const std::string& level) {
    // Other status codes are ignored. For this code the level text is the registration id itself,
    // passed on as the event's data.
    if (code != REGISTRATION_ID_CODE) return;
    AirAmazonMessagingEvent event(AirAmazonMessagingEvent::REGISTRATION_ID_RECIVED, level);
    dispatchEvent(event);
}

}  // namespace tozzle
