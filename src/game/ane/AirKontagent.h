#pragma once
// Thin wrapper of the event-analytics native extension. Its constructor opens the
// extension's context; each operation calls the native function of the same name with the
// same arguments in the same order, and does nothing when no context could be opened.
#include <memory>
#include <string>

#include "platform/display/EventDispatcher.h"

namespace platform {
class KontagentExtension;
}

namespace tozzle {

class AirKontagent : public platform::EventDispatcher {
public:
    static constexpr const char* SINGLETON_ERROR =
        "This is a singleton, use getInstance(), do not call the constructor directly.";

    static AirKontagent& getInstance();
    static void reset();  // tests
    // Throws SINGLETON_ERROR when one exists.
    AirKontagent();
    ~AirKontagent() override;

    bool hasContext() const { return context_ != nullptr; }

    void createSession(const std::string& apiKey, const std::string& sdkMode);
    void startSession();
    void customEvent(const std::string& eventName, const std::string& st1, const std::string& st2,
                     const std::string& st3, const std::string& l, const std::string& v,
                     const std::string& jsonData);
    void revenueTracking(int value, const std::string& currency);
    void applicationAdded();
    void sendDeviceInformation(const std::string& majorVersion);
    void stopSession();

private:
    std::shared_ptr<platform::KontagentExtension> context_;
};

}  // namespace tozzle
