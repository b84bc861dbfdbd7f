#pragma once
// Desktop stand-in for the native side of the game's Kindle push-registration extension:
// the extension context the game's wrapper opens. It takes native calls by name and
// answers through status events (a code and a level text).
//
//   "registerDevice"  success: status "registrationId" with the device's registration id
//                     as its level, the token delay later (see PushExtension); failure:
//                     status "error" on the next frame; time-out: nothing
//
// Other call names are recorded and answer nothing. raiseStatus() delivers any status
// event on the next frame.
#include "platform/native/PushExtension.h"
#include "platform/runtime/RuntimeListeners.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class AmazonMessagingContext : public PushExtension {
public:
    static constexpr const char* EXTENSION_ID = "com.tozzlemoor.ane.AmazonMessaging";
    static constexpr const char* REGISTRATION_ID = "registrationId";
    static constexpr const char* ERROR = "error";

    using StatusListener = std::function<void(const std::string& code, const std::string& level)>;

    static AmazonMessagingContext& instance();
    static std::shared_ptr<AmazonMessagingContext> shared();
    static void reset();  // tests

    AmazonMessagingContext();

    nlohmann::json call(const std::string& functionName, nlohmann::json args = nlohmann::json::array());

    std::uint64_t addStatusListener(StatusListener listener);
    void removeStatusListener(std::uint64_t id);

    void raiseStatus(const std::string& code, const std::string& level);

private:
    std::uint64_t lastId_ = 0;
    RuntimeListeners<const std::string&, const std::string&> listeners_;
};

}  // namespace platform
