/*
 * Records each call, then answers with the outcome scripted for that operation: callSync returns
 * it directly, callAsync posts it to the main queue through deliverLater. The script is read at
 * the time of the call in both cases.
 */
#include "platform/native/NativeExtension.h"

#include "platform/core/MainQueue.h"

namespace platform {

NativeExtension::NativeExtension(std::string extensionId) : extensionId_(std::move(extensionId)) {}

// Queued events hold this flag weakly; once it is false or gone they skip their callback, which
// may capture the destroyed object.
NativeExtension::~NativeExtension() { *alive_ = false; }

void NativeExtension::script(const std::string& operation, NativeOutcome outcome, nlohmann::json result) {
    scripts_[operation] = Script{outcome, std::move(result)};
}

std::vector<nlohmann::json> NativeExtension::argsOf(const std::string& operation) const {
    std::vector<nlohmann::json> out;
    for (const auto& call : calls_)
        if (call.operation == operation) out.push_back(call.args);
    return out;
}

const NativeExtension::Script& NativeExtension::scriptFor(const std::string& operation) const {
    // Static because a reference to it is returned; it stands for success with a null result.
    static const Script success;
    auto it = scripts_.find(operation);
    return it == scripts_.end() ? success : it->second;
}

void NativeExtension::callAsync(const std::string& operation, nlohmann::json args, Reply reply) {
    calls_.push_back({operation, std::move(args)});
    const Script& s = scriptFor(operation);
    if (!reply) return;
    // Outcome and result are copied, so scripting the operation again does not alter an answer
    // under way.
    deliverLater([reply = std::move(reply), outcome = s.outcome, result = s.result] { reply(outcome, result); });
}

std::pair<NativeOutcome, nlohmann::json> NativeExtension::callSync(const std::string& operation, nlohmann::json args) {
    calls_.push_back({operation, std::move(args)});
    const Script& s = scriptFor(operation);
    return {s.outcome, s.result};
}

void NativeExtension::deliverLater(std::function<void()> event) {
    if (!event) return;
    std::weak_ptr<bool> alive = alive_;
    MainQueue::instance().post([alive, event = std::move(event)] {
        auto flag = alive.lock();
        if (flag && *flag) event();
    });
}

}  // namespace platform
