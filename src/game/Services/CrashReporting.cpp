/*
 * Keeps at most one reporter for the process and passes texts to it. SetupCrashReporting picks the
 * app id and version for the platform and installs the reporter; until then, and on other
 * platforms, the send methods find an empty slot and return.
 */
#include "game/Services/CrashReporting.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/reporting/HockeyAppReport.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Settings.h"

namespace tozzle {

namespace {
// A static inside the function is built at first use, so the slot is ready whatever the order in
// which other globals start.
std::unique_ptr<HockeyAppReport>& slot() {
    static std::unique_ptr<HockeyAppReport> reporter;
    return reporter;
}
}  // namespace

void CrashReporting::SetupCrashReporting() {
    const auto& settings = platform::Settings::instance().crashReports;
    std::string appId;
    bool versionCode = true;
    if (AppConfig::isKindle()) {
        appId = settings.kindleAppId;
    } else if (AppConfig::isAndroid()) {
        appId = settings.androidAppId;
    } else if (AppConfig::isIOS()) {
        appId = settings.iosAppId;
        versionCode = false;
    } else {
        return;
    }
    std::string version = versionCode ? AppConfig::appVersion() : platform::Runtime::applicationVersion();
    // The old reporter is destroyed before the new one is built; assignment alone would have both
    // alive during construction.
    slot().reset();
    slot() = std::make_unique<HockeyAppReport>(appId, settings.uploadProtocol + "://" + settings.uploadHost,
                                               platform::Runtime::applicationId(), RECORD_NAME, version, MAX_CRASHES);
}

void CrashReporting::sendCrash(const std::string& text) {
    if (slot()) slot()->submitCrashLog(text, true);
}

void CrashReporting::sendWarning(const std::string& text) {
    if (slot()) slot()->submitCrashLog("Warning:" + text, false);
}

HockeyAppReport* CrashReporting::reporter() { return slot().get(); }

void CrashReporting::reset() { slot().reset(); }

}  // namespace tozzle
