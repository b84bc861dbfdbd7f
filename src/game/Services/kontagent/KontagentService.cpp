/*
 * Turns a static sendEvent2 call into one customEvent on the module owned by the singleton. The
 * five texts are converted by text(), and the payload is either the caller's data or the player
 * fields from getJeisonData. Those fields are read from the current profile at each send, so they
 * follow the player's state and fall back to zeros when there is no profile.
 */
#include "game/Services/kontagent/KontagentService.h"

#include <set>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Utils/Singleton.h"
#include "game/Common/analytics/KontagentEventConstants.h"
#include "game/Services/DataService.h"
#include "game/Services/kontagent/KontagentModuleMobile.h"
#include "game/ane/AirKontagent.h"
#include "game/profiles/JsonValues.h"
#include "game/profiles/UserProfile.h"

namespace tozzle {

namespace {

using E = KontagentEventConstants;

// The events whose default payload is the common player fields.
bool carriesPlayerFields(const std::string& eventName) {
    // Built once, on the first call. An event missing from this set gets a null default payload.
    static const std::set<std::string> names = {
        E::EVT_NAME_LEVEL_START,  E::EVT_NAME_LEVEL_END,        E::EVT_NAME_BOOSTER_USED,
        E::EVT_NAME_TUTORIAL,     E::EVT_NAME_FLASH_LOAD_START, E::EVT_NAME_FLASH_LOAD_END,
        E::EVT_NAME_LIFE_SENT,    E::EVT_NAME_CHAPTER_UNLOCK,   E::EVT_BARS_SPENDING,
        E::EVT_COINS_SPENDING,    E::EVT_ANDROID_PURCHASE,      E::EVT_IOS_PURCHASE};
    return names.count(eventName) > 0;
}

// One of the five texts: absent or null gives "".
std::string text(const nlohmann::json& values, const char* key) {
    if (!values.is_object()) return "";
    auto it = values.find(key);
    if (it == values.end() || it->is_null()) return "";
    // Strings are taken out directly because dump() would add quotes. The number 3 becomes "3",
    // true becomes "true", and a list such as [1,2] falls through to dump() as "[1,2]".
    if (it->is_string()) return it->get<std::string>();
    if (it->is_boolean()) return it->get<bool>() ? "true" : "false";
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    if (it->is_number_unsigned()) return std::to_string(it->get<unsigned long long>());
    if (it->is_number_float()) return JsonValues::shortestText(it->get<double>());
    return it->dump();
}

}  // namespace

KontagentService& KontagentService::getInstance() { return Singleton<KontagentService>::instance(); }

void KontagentService::reset() {
    Singleton<KontagentService>::reset();
    AirKontagent::reset();
}

KontagentService::KontagentService() {
    // Claimed before the module is made, so a second service fails here and does not open another
    // analytics session.
    Singleton<KontagentService>::claim();
    module_ = std::make_unique<KontagentModuleMobile>();
}

// Defined here because the header only forward-declares the module type, and unique_ptr needs the
// complete type to delete it.
KontagentService::~KontagentService() = default;

void KontagentService::sendEvent2(const std::string& eventName, const nlohmann::json& values) {
    nlohmann::json payload;
    // A null data counts as absent and selects the default payload. contains() has to come first,
    // since operator[] on a const object requires the key to exist.
    if (values.is_object() && values.contains("data") && !values["data"].is_null())
        payload = values["data"];
    else
        payload = getJeisonData(eventName);
    getInstance().module().customEvent(eventName, text(values, "st1"), text(values, "st2"), text(values, "st3"),
                                       text(values, "l"), text(values, "v"), std::move(payload));
}

nlohmann::json KontagentService::getJeisonData(const std::string& eventName) {
    if (!carriesPlayerFields(eventName)) return nullptr;
    auto profile = DataService::refProfile();
    // Before a login every player field is 0.
    nlohmann::json data{{"fb_id", 0},        {"gameID", 0},
                        {"is_payer", 0},     {"session_count", 0},
                        {"app_version", AppConfig::appVersion()},
                        {"current_gold", 0}, {"ab_tag", 0}};
    if (profile) {
        // The type changes with the login: fb_id is the number 0 without a profile and the uuid as
        // text with one. gameID stays 0 in both cases.
        data["fb_id"] = profile->uuid();
        data["is_payer"] = JsonValues::wholeOrReal(profile->paidUser());
        data["session_count"] = JsonValues::wholeOrReal(profile->sessionCount());
        data["current_gold"] = JsonValues::wholeOrReal(profile->ingameCrystals());
        data["ab_tag"] = profile->audienceTagInt();
    }
    return data;
}

}  // namespace tozzle
