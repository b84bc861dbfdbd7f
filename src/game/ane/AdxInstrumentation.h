#pragma once
// Thin wrapper of the game's install-attribution native extension. There is at most one:
// its owner (AdxAdvertising) constructs it directly, and a second construction while one
// lives fails. The extension's status events are listened to and ignored.
#include <memory>
#include <optional>
#include <string>

#include "platform/display/EventDispatcher.h"

namespace platform {
class AdxExtension;
}

namespace tozzle {

class AdxInstrumentation : public platform::EventDispatcher {
public:
    static constexpr const char* SINGLETON_ERROR =
        "This is a singleton, use getInstance(), do not call the constructor directly.";

    // The one wrapper, or nullptr while none lives.
    static AdxInstrumentation* getInstance();
    // Throws SINGLETON_ERROR when a wrapper lives.
    AdxInstrumentation();
    ~AdxInstrumentation() override;
    AdxInstrumentation(const AdxInstrumentation&) = delete;
    AdxInstrumentation& operator=(const AdxInstrumentation&) = delete;

    bool hasContext() const { return context_ != nullptr; }

    // The native function's text answer, or nullopt without a context.
    std::optional<std::string> initAdx(bool is_update, int log_level);
    std::optional<std::string> sendEvent(const std::string& event_name, const std::string& event_data,
                                         const std::string& currency);

private:
    std::shared_ptr<platform::AdxExtension> context_;
};

}  // namespace tozzle
