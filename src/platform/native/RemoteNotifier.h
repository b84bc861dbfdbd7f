#pragma once
// Desktop stand-in for the iOS runtime's remote notifier, through which the application
// subscribes to push messages and learns the device's token. Only the iOS device profile
// offers notification styles; elsewhere the list is empty and subscribing does nothing.
//
//   subscribe  success: the token event, the token delay later (see PushExtension);
//              failure or time-out: no token
//
// raiseNotification() is a push message arriving while the game runs.
#include "platform/native/PushExtension.h"
#include "platform/runtime/RuntimeListeners.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class RemoteNotifier : public PushExtension {
public:
    static constexpr const char* EXTENSION_ID = "com.tozzlemoor.native.RemoteNotifier";
    static constexpr const char* ALERT = "alert";
    static constexpr const char* BADGE = "badge";
    static constexpr const char* SOUND = "sound";

    static RemoteNotifier& instance();
    static std::shared_ptr<RemoteNotifier> shared();
    static void reset();  // tests

    RemoteNotifier();

    std::vector<std::string> supportedNotificationStyles() const;
    // `options`: {"notificationStyles": [...]}, or none to subscribe as before.
    void subscribe(const nlohmann::json& options = nullptr);

    std::uint64_t onToken(std::function<void(const std::string& token)> listener);
    std::uint64_t onNotification(std::function<void(const nlohmann::json& payload)> listener);
    void removeListener(std::uint64_t id);

    void raiseNotification(const nlohmann::json& payload);

private:
    std::uint64_t lastId_ = 0;
    RuntimeListeners<const std::string&> token_;
    RuntimeListeners<const nlohmann::json&> notification_;
};

}  // namespace platform
