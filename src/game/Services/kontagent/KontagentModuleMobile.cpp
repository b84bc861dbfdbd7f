/*
 * Opens the analytics session in the constructor and records success in initialized_, which both
 * operations consult before they reach the native wrapper.
 */
#include "game/Services/kontagent/KontagentModuleMobile.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/Services/kontagent/KontagentConstants.h"
#include "game/ane/AirKontagent.h"
#include "platform/runtime/Runtime.h"

namespace tozzle {

KontagentModuleMobile::KontagentModuleMobile() : KontagentModuleBase(accessToken()) {
    // A module without a session only drops events, so nothing here may stop the start-up.
    try {
        // Fetching the wrapper is inside the try as well, so a failure there also leaves the
        // module uninitialised instead of escaping the constructor.
        AirKontagent& wrapper = AirKontagent::getInstance();
        const bool android = AppConfig::isAndroid();
        if (android || AppConfig::isIOS()) {
            wrapper.createSession(android ? androidApiKey() : iosApiKey(), KontagentConstants::SDK_MODE_PRODUCTION);
            wrapper.startSession();
            // Set last: if creating or starting the session throws, the flag never becomes true.
            initialized_ = true;
        }
    } catch (...) {
        initialized_ = false;
    }
}

void KontagentModuleMobile::customEvent(const std::string& eventName, const std::string& st1,
                                        const std::string& st2, const std::string& st3, const std::string& l,
                                        const std::string& v, nlohmann::json payload) {
    // Text keys need an object, so a list or plain value is replaced by {}. The null that
    // getJeisonData returns for other events also ends up here, and such events carry just the two
    // build fields.
    if (!payload.is_object()) payload = nlohmann::json::object();
    payload["build_number"] = platform::Runtime::applicationVersion();
    payload["build_date"] = BUILD_DATE;
    if (!initialized_) return;
    // The replace handler substitutes invalid UTF-8 with U+FFFD, where the default handler would
    // throw; -1 keeps the payload on one line.
    AirKontagent::getInstance().customEvent(eventName, st1, st2, st3, l, v,
                                            payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void KontagentModuleMobile::revenueTracking(int value, const std::string& currency) {
    if (initialized_) AirKontagent::getInstance().revenueTracking(value, currency);
}

}  // namespace tozzle
