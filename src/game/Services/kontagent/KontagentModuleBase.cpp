/*
 * Guards construction with a token whose address is the key, and gives the two operations bodies
 * that throw, so a subclass that omits an override compiles but fails when the operation is
 * called.
 */
#include "game/Services/kontagent/KontagentModuleBase.h"

#include <stdexcept>

#include "platform/runtime/Settings.h"

namespace tozzle {

// The static local is created on the first call and keeps one address for the whole run, which is
// what the constructor compares.
const KontagentModuleBase::AccessToken* KontagentModuleBase::accessToken() {
    static const AccessToken token;
    return &token;
}

KontagentModuleBase::KontagentModuleBase(const AccessToken* token) {
    // Identity is compared, not content, so a null pointer is refused too.
    if (token != accessToken()) throw std::logic_error(ABSTRACT_CLASS_ERROR);
}

void KontagentModuleBase::customEvent(const std::string&, const std::string&, const std::string&, const std::string&,
                                      const std::string&, const std::string&, nlohmann::json) {
    throw std::logic_error(ABSTRACT_METHOD_ERROR);
}

void KontagentModuleBase::revenueTracking(int, const std::string&) { throw std::logic_error(ABSTRACT_METHOD_ERROR); }

const std::string& KontagentModuleBase::androidApiKey() {
    return platform::Settings::instance().eventAnalytics.androidApiKey;
}

const std::string& KontagentModuleBase::iosApiKey() { return platform::Settings::instance().eventAnalytics.iosApiKey; }

}  // namespace tozzle
