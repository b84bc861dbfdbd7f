#pragma once
// What the three push stand-ins (the iOS remote notifier, the Android push service, the
// Kindle messaging extension) share: the device's push token, made once per device and the
// same at every registration, handed out some time after the game asks for it, or never.
// The delay is the setting push.desktopTokenDelaySeconds (negative: never), read when the
// stand-in is made; tests may set it. The token is never logged.
#include "platform/native/DelayedDelivery.h"
#include "platform/native/NativeExtension.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class PushExtension : public NativeExtension {
public:
    const std::string& deviceToken() const { return token_; }
    std::int64_t tokenDelayMs() const { return delayMs_; }
    void setTokenDelayMs(std::int64_t ms) { delayMs_ = ms; }  // negative: the token never comes
    std::size_t tokensUnderWay() const { return delays_.pending(); }

protected:
    PushExtension(std::string extensionId, std::string token);
    // Runs `deliver` once the delay has passed on the application clock (next frame for 0).
    void handOutToken(std::function<void()> deliver);

private:
    std::string token_;
    std::int64_t delayMs_;
    DelayedDelivery delays_;
};

}  // namespace platform
