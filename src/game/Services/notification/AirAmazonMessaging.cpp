#include "game/Services/notification/AirAmazonMessaging.h"

#include <stdexcept>

#include "game/Services/notification/AirAmazonMessagingEvent.h"
#include "platform/native/AmazonMessagingContext.h"

namespace tozzle {

namespace {
std::unique_ptr<AirAmazonMessaging>& slot() {
    static std::unique_ptr<AirAmazonMessaging> instance;
    return instance;
}
bool& made() {
    static bool m = false;
    return m;
}
}  // namespace

AirAmazonMessaging& AirAmazonMessaging::getInstance() {
    if (!slot()) slot() = std::make_unique<AirAmazonMessaging>();
    return *slot();
}

void AirAmazonMessaging::reset() {
    slot().reset();
    made() = false;
}

AirAmazonMessaging::AirAmazonMessaging() {
    if (made()) throw std::logic_error(SINGLETON_ERROR);
    made() = true;
    _context = platform::AmazonMessagingContext::shared();
    _statusListener = _context->addStatusListener(
        [this](const std::string& code, const std::string& level) { onStatus(code, level); });
}

AirAmazonMessaging::~AirAmazonMessaging() {
    if (_context) _context->removeStatusListener(_statusListener);
}

void AirAmazonMessaging::registerDevice() {
    if (_context) _context->call("registerDevice");
}

void AirAmazonMessaging::onStatus(const std::string& code, const std::string& level) {
    if (code != REGISTRATION_ID_CODE) return;
    AirAmazonMessagingEvent event(AirAmazonMessagingEvent::REGISTRATION_ID_RECIVED, level);
    dispatchEvent(event);
}

}  // namespace tozzle
