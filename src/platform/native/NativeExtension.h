#pragma once
// Base of the desktop stand-ins for native extensions (social network, stores, push,
// notifications, analytics, attribution, ads).
//
// Every call a stand-in receives is recorded (operation name and JSON arguments) so tests
// can read what the game asked for. Each operation ends with the outcome scripted for it
// (success unless scripted otherwise) and an optional JSON result. Answers of asynchronous
// operations, and events the native side raises on its own, arrive on a later frame
// through the main queue, as they would from a real device; never inside the call.
#include "platform/native/NativeOutcome.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct NativeCall {
    std::string operation;
    nlohmann::json args;
};

class NativeExtension {
public:
    using Reply = std::function<void(NativeOutcome, const nlohmann::json& result)>;

    explicit NativeExtension(std::string extensionId);
    virtual ~NativeExtension();
    NativeExtension(const NativeExtension&) = delete;
    NativeExtension& operator=(const NativeExtension&) = delete;

    const std::string& extensionId() const { return extensionId_; }

    // Scripting: the outcome and result every later call of `operation` gets.
    void script(const std::string& operation, NativeOutcome outcome, nlohmann::json result = nullptr);
    void clearScripts() { scripts_.clear(); }

    // Recording.
    const std::vector<NativeCall>& calls() const { return calls_; }
    std::vector<nlohmann::json> argsOf(const std::string& operation) const;  // in call order
    void clearCalls() { calls_.clear(); }

protected:
    // An operation whose answer comes later: recorded now, `reply` runs on a later frame
    // with the scripted outcome, unless this stand-in is gone by then.
    void callAsync(const std::string& operation, nlohmann::json args, Reply reply);
    // An operation that answers at once (a synchronous native function).
    std::pair<NativeOutcome, nlohmann::json> callSync(const std::string& operation, nlohmann::json args);
    // An event the native side raises by itself, delivered on a later frame.
    void deliverLater(std::function<void()> event);

private:
    struct Script {
        NativeOutcome outcome = NativeOutcome::Success;
        nlohmann::json result;
    };
    const Script& scriptFor(const std::string& operation) const;

    std::string extensionId_;
    std::map<std::string, Script> scripts_;
    std::vector<NativeCall> calls_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
