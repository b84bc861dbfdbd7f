#pragma once
// The analytics module of the phone builds: on Android and iOS it opens a session with
// that platform's API key in production mode and forwards every event, with the build's
// number and date added to its payload, to the native extension. Elsewhere (Kindle, the
// desktop) it stays uninitialised and drops the events.
#include <string>

#include <nlohmann/json.hpp>

#include "game/Services/kontagent/KontagentModuleBase.h"

namespace tozzle {

class KontagentModuleMobile : public KontagentModuleBase {
public:
    // The build's date as the payloads carry it.
    static constexpr const char* BUILD_DATE = "12-11-2014 15:57:23";

    KontagentModuleMobile();

    bool initialized() const { return initialized_; }

    void customEvent(const std::string& eventName, const std::string& st1, const std::string& st2,
                     const std::string& st3, const std::string& l, const std::string& v,
                     nlohmann::json payload) override;
    void revenueTracking(int value, const std::string& currency) override;

private:
    bool initialized_ = false;
};

}  // namespace tozzle
