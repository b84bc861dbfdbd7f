/*
 * Answers subscriptions with the device token and passes push messages on to listeners. subscribe
 * goes through callSync and then handOutToken, which dispatches to the token listeners after the
 * delay; raiseNotification reaches the notification listeners through deliverLater. Both listener
 * lists draw their ids from one counter.
 */
#include "platform/native/RemoteNotifier.h"

#include "platform/core/Crypto.h"
#include "platform/runtime/Runtime.h"

namespace platform {

namespace {
std::shared_ptr<RemoteNotifier>& slot() {
    // Never destroyed: the stand-in outlives every static it touches when the process ends
    // (its timers unregister from the timer list).
    static auto* notifier = new std::shared_ptr<RemoteNotifier>();
    return *notifier;
}
}  // namespace

RemoteNotifier& RemoteNotifier::instance() { return *shared(); }

std::shared_ptr<RemoteNotifier> RemoteNotifier::shared() {
    if (!slot()) slot() = std::make_shared<RemoteNotifier>();
    return slot();
}

void RemoteNotifier::reset() { slot().reset(); }

// An APNs device token: 32 bytes, written as hex.
RemoteNotifier::RemoteNotifier() : PushExtension(EXTENSION_ID, Crypto::randomHex(32)) {}

std::vector<std::string> RemoteNotifier::supportedNotificationStyles() const {
    if (Runtime::instance().deviceProfile().name != "ios") return {};
    return {ALERT, BADGE, SOUND};
}

void RemoteNotifier::subscribe(const nlohmann::json& options) {
    const auto outcome = callSync("subscribe", options).first;
    // The call is recorded before this check, so a subscription shows up in calls() even on a
    // device profile without styles.
    if (supportedNotificationStyles().empty() || outcome != NativeOutcome::Success) return;
    // Listeners are looked up when the token arrives, so one added after subscribe but before then
    // still gets it.
    handOutToken([this] { token_.dispatch(deviceToken()); });
}

std::uint64_t RemoteNotifier::onToken(std::function<void(const std::string&)> listener) {
    const auto id = ++lastId_;
    token_.add(id, std::move(listener), 0);
    return id;
}

std::uint64_t RemoteNotifier::onNotification(std::function<void(const nlohmann::json&)> listener) {
    const auto id = ++lastId_;
    notification_.add(id, std::move(listener), 0);
    return id;
}

void RemoteNotifier::removeListener(std::uint64_t id) {
    // The id does not tell which list it belongs to, so both are asked; the shared counter keeps
    // it from matching a listener in the other one.
    token_.remove(id);
    notification_.remove(id);
}

void RemoteNotifier::raiseNotification(const nlohmann::json& payload) {
    deliverLater([this, payload] { notification_.dispatch(payload); });
}

}  // namespace platform
