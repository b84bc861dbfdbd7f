#pragma once
// Desktop stand-in for the Android push service's extension: the application registers
// with the sender id of its push project and hears the service's events.
//
//   registerPush  success: "registered" with the device's registration id, the token
//                 delay later (see PushExtension); failure: "error" on the next frame;
//                 time-out: nothing
//
// raise() delivers any other event of the service (a message, an unregistration, a
// recoverable error) on the next frame.
#include "platform/native/PushExtension.h"
#include "platform/runtime/RuntimeListeners.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

struct GcmPushEvent {
    enum class Kind { Registered, Unregistered, Message, Error, RecoverableError };
    Kind kind;
    std::string text;         // the registration id, or the error's code
    nlohmann::json payload;   // a message's data
};

class GcmPush : public PushExtension {
public:
    static constexpr const char* EXTENSION_ID = "com.tozzlemoor.native.GcmPush";
    static constexpr const char* SERVICE_NOT_AVAILABLE = "SERVICE_NOT_AVAILABLE";

    static GcmPush& instance();
    static std::shared_ptr<GcmPush> shared();
    static void reset();  // tests

    GcmPush();

    void registerPush(const std::string& senderId);

    std::uint64_t addEventListener(std::function<void(const GcmPushEvent&)> listener);
    void removeEventListener(std::uint64_t id);

    void raise(GcmPushEvent event);

private:
    std::uint64_t lastId_ = 0;
    RuntimeListeners<const GcmPushEvent&> listeners_;
};

}  // namespace platform
