#pragma once
// The thin wrapper of the game's Kindle push-registration extension: it opens the
// extension's context, passes "registerDevice" to the native side and turns the native
// side's "registrationId" status into an AirAmazonMessagingEvent.
#include <cstdint>
#include <memory>

#include "platform/display/EventDispatcher.h"

namespace platform {
class AmazonMessagingContext;
}

namespace tozzle {

class AirAmazonMessaging : public platform::EventDispatcher {
public:
    static constexpr const char* SINGLETON_ERROR =
        "This is a singleton, use getInstance(), do not call the constructor directly.";
    static constexpr const char* REGISTRATION_ID_CODE = "registrationId";

    static AirAmazonMessaging& getInstance();
    static void reset();  // tests
    // Fails with SINGLETON_ERROR when one exists.
    AirAmazonMessaging();
    ~AirAmazonMessaging() override;

    void registerDevice();

private:
    void onStatus(const std::string& code, const std::string& level);

    std::shared_ptr<platform::AmazonMessagingContext> _context;
    std::uint64_t _statusListener = 0;
};

}  // namespace tozzle
