/*
 * Turns a player record into a JSON object and back, and makes the comparison behind
 * filterByLevel. The writer and the reader share one set of keys, so a key renamed in one must be
 * renamed in the other. UserProfile calls both and adds its own fields to them.
 */
#include "game/profiles/User.h"

#include <cmath>

#include "game/profiles/JsonValues.h"

namespace tozzle {

namespace {

void putText(nlohmann::json& out, const char* key, const User::Text& v) {
    if (v) out[key] = *v;
}
// NaN has no JSON form: a real never set is stored as null and comes back as NaN.
void putReal(nlohmann::json& out, const char* key, double v) {
    out[key] = std::isnan(v) ? nlohmann::json(nullptr) : nlohmann::json(v);
}
User::Text readText(const nlohmann::json& props, const char* key) {
    const nlohmann::json* v = JsonValues::member(props, key);
    if (!v || v->is_null()) return std::nullopt;
    return JsonValues::text(*v);
}
// A missing key gives the fallback, while a key that is there without a number gives NaN, so a
// stored null does not turn into the old value.
double readReal(const nlohmann::json& props, const char* key, double fallback) {
    const nlohmann::json* v = JsonValues::member(props, key);
    if (!v) return fallback;
    return JsonValues::number(*v).value_or(std::numeric_limits<double>::quiet_NaN());
}

}  // namespace

bool User::levelHolds(int level, const std::string& op, double userLevel) {
    // With a given level of 5 and a user level of 3, ">=" holds and "<=" does not.
    const double given = level;
    if (op == ">=") return given >= userLevel;
    if (op == "<=") return given <= userLevel;
    if (op == "!=") return given != userLevel;
    return given == userLevel;
}

void User::dispose() {
    fbUserData_ = nullptr;
    removeEventListeners();
}

nlohmann::json User::storedProperties() const {
    nlohmann::json out = nlohmann::json::object();
    out["uuid"] = uuid_;
    putText(out, "firstName", firstName_);
    putText(out, "lastName", lastName_);
    putText(out, "email", email_);
    putText(out, "gender", gender_);
    putReal(out, "level", level_);
    putText(out, "locale", locale_);
    putReal(out, "timestamp", timestamp_);
    putReal(out, "totalLives", totalLives_);
    putReal(out, "paidUser", paidUser_);
    out["url"] = url_;
    return out;
}

// A missing key clears a text, whereas uuid, url and the reals keep their present value.
void User::assignStoredProperties(const nlohmann::json& props) {
    setUuid(readText(props, "uuid").value_or(uuid()));
    setFirstName(readText(props, "firstName"));
    setLastName(readText(props, "lastName"));
    setEmail(readText(props, "email"));
    setGender(readText(props, "gender"));
    // level() is virtual and UserProfile answers it from its progress, so the fallback has to be
    // the stored field.
    setLevel(readReal(props, "level", storedLevel()));
    setLocale(readText(props, "locale"));
    setTimestamp(readReal(props, "timestamp", timestamp()));
    setTotalLives(readReal(props, "totalLives", totalLives()));
    setPaidUser(readReal(props, "paidUser", paidUser()));
    setUrl(readText(props, "url").value_or(url()));
}

}  // namespace tozzle
