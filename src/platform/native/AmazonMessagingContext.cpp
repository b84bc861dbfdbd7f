/*
 * Answers named native calls and reports registration through status events. Only "registerDevice"
 * has its outcome turned into an event; registration results and raiseStatus() reach the same
 * listener list.
 */
#include "platform/native/AmazonMessagingContext.h"

#include "platform/core/Crypto.h"

namespace platform {

namespace {
std::shared_ptr<AmazonMessagingContext>& slot() {
    // Never destroyed: the stand-in outlives every static it touches when the process ends
    // (its timers unregister from the timer list).
    static auto* context = new std::shared_ptr<AmazonMessagingContext>();
    return *context;
}
}  // namespace

// The reference does not own the object: after reset() it is valid only while someone still holds
// a pointer from shared().
AmazonMessagingContext& AmazonMessagingContext::instance() { return *shared(); }

std::shared_ptr<AmazonMessagingContext> AmazonMessagingContext::shared() {
    if (!slot()) slot() = std::make_shared<AmazonMessagingContext>();
    return slot();
}

void AmazonMessagingContext::reset() { slot().reset(); }

AmazonMessagingContext::AmazonMessagingContext()
    : PushExtension(EXTENSION_ID, "amzn1.adm-registration.v3." + Crypto::randomHex(48)) {}

nlohmann::json AmazonMessagingContext::call(const std::string& functionName, nlohmann::json args) {
    const auto [outcome, result] = callSync(functionName, std::move(args));
    // Other calls leave here whatever their outcome, so even a failed one raises no status.
    if (functionName != "registerDevice") return result;
    if (outcome == NativeOutcome::Success)
        handOutToken([this] { listeners_.dispatch(std::string(REGISTRATION_ID), deviceToken()); });
    else if (outcome != NativeOutcome::TimeOut)
        raiseStatus(ERROR, "ERROR_SERVICE_NOT_AVAILABLE");
    return result;
}

std::uint64_t AmazonMessagingContext::addStatusListener(StatusListener listener) {
    // Incremented before use, so ids start at 1 and are not reused within one object.
    const auto id = ++lastId_;
    listeners_.add(id, std::move(listener), 0);
    return id;
}

void AmazonMessagingContext::removeStatusListener(std::uint64_t id) { listeners_.remove(id); }

void AmazonMessagingContext::raiseStatus(const std::string& code, const std::string& level) {
    // Code and level are copied into the closure because the caller's strings may be gone by
    // delivery.
    deliverLater([this, code, level] { listeners_.dispatch(code, level); });
}

}  // namespace platform
