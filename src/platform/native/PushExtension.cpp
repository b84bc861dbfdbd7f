/*
 * Turns the configured delay from seconds into milliseconds (3 becomes 3000) and uses it to choose
 * how a token is handed out.
 */
#include "platform/native/PushExtension.h"

#include "platform/runtime/Settings.h"

namespace platform {

PushExtension::PushExtension(std::string extensionId, std::string token)
    : NativeExtension(std::move(extensionId)),
      token_(std::move(token)),
      delayMs_(std::int64_t(Settings::instance().push.desktopTokenDelaySeconds) * 1000) {}

void PushExtension::handOutToken(std::function<void()> deliver) {
    // The callback is dropped here and not kept for later.
    if (delayMs_ < 0) return;
    if (delayMs_ == 0)
        deliverLater(std::move(deliver));
    else
        delays_.after(delayMs_, std::move(deliver));
}

}  // namespace platform
