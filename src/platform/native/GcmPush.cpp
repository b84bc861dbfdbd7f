/*
 * Registers for push messages and passes the service's events to the listeners. registerPush()
 * asks the scripted "register" call for an outcome: success goes through the token delay of
 * PushExtension, an error through raise(), and both end in listeners_.dispatch(). The shared
 * instance is made on first use.
 */
#include "platform/native/GcmPush.h"

#include "platform/core/Crypto.h"

namespace platform {

namespace {
std::shared_ptr<GcmPush>& slot() {
    // Never destroyed: the stand-in outlives every static it touches when the process ends
    // (its timers unregister from the timer list).
    static auto* push = new std::shared_ptr<GcmPush>();
    return *push;
}
}  // namespace

GcmPush& GcmPush::instance() { return *shared(); }

std::shared_ptr<GcmPush> GcmPush::shared() {
    if (!slot()) slot() = std::make_shared<GcmPush>();
    return slot();
}

void GcmPush::reset() { slot().reset(); }

GcmPush::GcmPush() : PushExtension(EXTENSION_ID, "APA91b" + Crypto::randomHex(64)) {}

void GcmPush::registerPush(const std::string& senderId) {
    const auto outcome = callSync("register", {{"senderId", senderId}}).first;
    // deviceToken() is read when the callback runs, not when registerPush() is called.
    if (outcome == NativeOutcome::Success)
        handOutToken([this] { listeners_.dispatch(GcmPushEvent{GcmPushEvent::Kind::Registered, deviceToken(), nullptr}); });
    else if (outcome != NativeOutcome::TimeOut)
        raise(GcmPushEvent{GcmPushEvent::Kind::Error, SERVICE_NOT_AVAILABLE, nullptr});
}

std::uint64_t GcmPush::addEventListener(std::function<void(const GcmPushEvent&)> listener) {
    // Incremented before use, so the first id is 1 and 0 never names a listener.
    const auto id = ++lastId_;
    listeners_.add(id, std::move(listener), 0);
    return id;
}

void GcmPush::removeEventListener(std::uint64_t id) { listeners_.remove(id); }

void GcmPush::raise(GcmPushEvent event) {
    deliverLater([this, event = std::move(event)] { listeners_.dispatch(event); });
}

}  // namespace platform
