/*
 * Maps a JSON file onto the fields of a Settings object through one table that ties each group and
 * key to an accessor for its field. loadFile() starts from the defaults, parses the file and lets
 * applyJson() overwrite the fields whose values fit, so a bad entry costs only itself. describe(),
 * keys() and isSecret() walk the same table, so a setting needs a row there to be loaded, listed
 * or masked. Loading returns a new object and leaves the shared instance() alone; the caller has
 * to assign the result to it.
 */
#include "platform/runtime/Settings.h"

#include "platform/core/PlatformLog.h"
#include "platform/runtime/AppDirectory.h"
#include "platform/runtime/Runtime.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>
#include <sstream>
#include <variant>

namespace platform {

namespace {

using StringField = std::string& (*)(Settings&);
using IntField = int& (*)(Settings&);
using BoolField = bool& (*)(Settings&);

// One row of the table. The accessor type held in the variant also decides which JSON type the key
// accepts and how describe() prints it, so no separate type tag is needed.
struct Entry {
    const char* group;
    const char* key;
    // Makes describe() print whether the value is set in place of the value itself; a new row for
    // a key or password needs true here.
    bool secret;
    std::variant<StringField, IntField, BoolField> field;
};

// Every setting, in the order of the file and of describe().
const std::vector<Entry>& table() {
    // Built on first use and constant afterwards, so the pointers findEntry() hands out stay
    // valid. The lambdas capture nothing, which is what lets them turn into plain function
    // pointers; they return a reference, so one accessor serves both reading and writing.
    static const std::vector<Entry> entries = {
        {"server", "protocol", false, StringField([](Settings& s) -> std::string& { return s.server.protocol; })},
        {"server", "host", false, StringField([](Settings& s) -> std::string& { return s.server.host; })},
        {"server", "versionPath", false, StringField([](Settings& s) -> std::string& { return s.server.versionPath; })},
        {"server", "password", true, StringField([](Settings& s) -> std::string& { return s.server.password; })},
        {"eventAnalytics", "androidApiKey", true,
         StringField([](Settings& s) -> std::string& { return s.eventAnalytics.androidApiKey; })},
        {"eventAnalytics", "iosApiKey", true,
         StringField([](Settings& s) -> std::string& { return s.eventAnalytics.iosApiKey; })},
        {"sessionAnalytics", "iosKey", true,
         StringField([](Settings& s) -> std::string& { return s.sessionAnalytics.iosKey; })},
        {"sessionAnalytics", "androidKey", true,
         StringField([](Settings& s) -> std::string& { return s.sessionAnalytics.androidKey; })},
        {"sessionAnalytics", "kindleKey", true,
         StringField([](Settings& s) -> std::string& { return s.sessionAnalytics.kindleKey; })},
        {"attribution", "clientId", false,
         StringField([](Settings& s) -> std::string& { return s.attribution.clientId; })},
        {"ads", "androidAppId", true, StringField([](Settings& s) -> std::string& { return s.ads.androidAppId; })},
        {"ads", "androidAppSignature", true,
         StringField([](Settings& s) -> std::string& { return s.ads.androidAppSignature; })},
        {"ads", "iosAppId", true, StringField([](Settings& s) -> std::string& { return s.ads.iosAppId; })},
        {"ads", "iosAppSignature", true,
         StringField([](Settings& s) -> std::string& { return s.ads.iosAppSignature; })},
        {"crashReports", "kindleAppId", false,
         StringField([](Settings& s) -> std::string& { return s.crashReports.kindleAppId; })},
        {"crashReports", "androidAppId", false,
         StringField([](Settings& s) -> std::string& { return s.crashReports.androidAppId; })},
        {"crashReports", "iosAppId", false,
         StringField([](Settings& s) -> std::string& { return s.crashReports.iosAppId; })},
        {"crashReports", "uploadProtocol", false,
         StringField([](Settings& s) -> std::string& { return s.crashReports.uploadProtocol; })},
        {"crashReports", "uploadHost", false,
         StringField([](Settings& s) -> std::string& { return s.crashReports.uploadHost; })},
        {"store", "iosUrl", false, StringField([](Settings& s) -> std::string& { return s.store.iosUrl; })},
        {"store", "androidUrl", false, StringField([](Settings& s) -> std::string& { return s.store.androidUrl; })},
        {"store", "kindleUrl", false, StringField([](Settings& s) -> std::string& { return s.store.kindleUrl; })},
        {"store", "androidPublicKey", false,
         StringField([](Settings& s) -> std::string& { return s.store.androidPublicKey; })},
        {"social", "appId", false, StringField([](Settings& s) -> std::string& { return s.social.appId; })},
        {"social", "graphHost", false, StringField([](Settings& s) -> std::string& { return s.social.graphHost; })},
        {"social", "desktopSession", false,
         StringField([](Settings& s) -> std::string& { return s.social.desktopSession; })},
        {"social", "desktopLogin", false,
         StringField([](Settings& s) -> std::string& { return s.social.desktopLogin; })},
        {"social", "desktopDialog", false,
         StringField([](Settings& s) -> std::string& { return s.social.desktopDialog; })},
        {"social", "desktopPlayerId", false,
         StringField([](Settings& s) -> std::string& { return s.social.desktopPlayerId; })},
        {"social", "desktopFirstName", false,
         StringField([](Settings& s) -> std::string& { return s.social.desktopFirstName; })},
        {"social", "desktopLastName", false,
         StringField([](Settings& s) -> std::string& { return s.social.desktopLastName; })},
        {"social", "desktopFriendsInGame", false,
         IntField([](Settings& s) -> int& { return s.social.desktopFriendsInGame; })},
        {"social", "desktopFriendsNotInGame", false,
         IntField([](Settings& s) -> int& { return s.social.desktopFriendsNotInGame; })},
        {"social", "desktopInvitableFriends", false,
         IntField([](Settings& s) -> int& { return s.social.desktopInvitableFriends; })},
        {"push", "androidSenderId", false,
         StringField([](Settings& s) -> std::string& { return s.push.androidSenderId; })},
        {"push", "desktopTokenDelaySeconds", false,
         IntField([](Settings& s) -> int& { return s.push.desktopTokenDelaySeconds; })},
        {"device", "profile", false, StringField([](Settings& s) -> std::string& { return s.device.profile; })},
        {"device", "localNotifications", false,
         BoolField([](Settings& s) -> bool& { return s.device.localNotifications; })},
        {"window", "width", false, IntField([](Settings& s) -> int& { return s.window.width; })},
        {"window", "height", false, IntField([](Settings& s) -> int& { return s.window.height; })},
        {"network", "requestTimeoutSeconds", false,
         IntField([](Settings& s) -> int& { return s.network.requestTimeoutSeconds; })},
        {"network", "probeAddress", false, StringField([](Settings& s) -> std::string& { return s.network.probeAddress; })},
        {"web", "appUrl", false, StringField([](Settings& s) -> std::string& { return s.web.appUrl; })},
        {"web", "appFbName", false, StringField([](Settings& s) -> std::string& { return s.web.appFbName; })},
    };
    return entries;
}

// The one spelling of a setting's name, "server" and "host" giving "server.host", shared by the
// warnings, describe(), keys() and isSecret().
std::string fullKey(const Entry& e) { return std::string(e.group) + "." + e.key; }

// Compares text exactly, so "Host" does not find "host". Returns null for an unknown pair.
const Entry* findEntry(std::string_view group, std::string_view key) {
    for (const auto& e : table())
        if (group == e.group && key == e.key) return &e;
    return nullptr;
}

bool isKnownGroup(std::string_view group) {
    for (const auto& e : table())
        if (group == e.group) return true;
    return false;
}

// Messages name the file and the key, never a value: a value may be a secret, and so may
// the text around a syntax error.
void applyJson(Settings& settings, const nlohmann::json& root, const std::string& source) {
    for (const auto& [group, members] : root.items()) {
        // Checked before the members are read, so an unknown group gives one warning instead of
        // one for each key in it.
        if (!isKnownGroup(group)) {
            PlatformLog::warning("Settings " + source + ": unknown group \"" + group + "\" ignored");
            continue;
        }
        if (!members.is_object()) {
            PlatformLog::warning("Settings " + source + ": group \"" + group + "\" is not an object; defaults kept");
            continue;
        }
        for (const auto& [key, value] : members.items()) {
            const Entry* entry = findEntry(group, key);
            if (!entry) {
                PlatformLog::warning("Settings " + source + ": unknown key \"" + group + "." + key + "\" ignored");
                continue;
            }
            // Stays false unless both the type and, for integers, the range fit; one warning below
            // then covers the failures of all three kinds.
            bool applied = false;
            // Nothing is converted between types: the text "60" is refused for an integer setting,
            // and the number 60 for a text setting.
            if (auto* sf = std::get_if<StringField>(&entry->field)) {
                if (value.is_string()) {
                    (*sf)(settings) = value.get<std::string>();
                    applied = true;
                }
            } else if (auto* inf = std::get_if<IntField>(&entry->field)) {
                // True for whole numbers written without a fraction or exponent; 60.0 is parsed as
                // floating point and refused.
                if (value.is_number_integer()) {
                    // Read as 64 bits so that the range can be tested before narrowing: 3000000000
                    // is above the int maximum of 2147483647 and is refused, where a direct cast
                    // would store another number.
                    auto n = value.get<std::int64_t>();
                    if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) {
                        (*inf)(settings) = static_cast<int>(n);
                        applied = true;
                    }
                }
            } else if (auto* bf = std::get_if<BoolField>(&entry->field)) {
                // Only true and false count; 0 and 1 are numbers and leave the default in place.
                if (value.is_boolean()) {
                    (*bf)(settings) = value.get<bool>();
                    applied = true;
                }
            }
            // An integer outside the range of int ends up here too. The field has not been
            // touched, so it keeps the value it had, and the loop goes on with the next key.
            if (!applied)
                PlatformLog::warning("Settings " + source + ": \"" + fullKey(*entry) +
                                     "\" has the wrong type; default kept");
        }
    }
}

}  // namespace

// The other defaults are member initialisers in the structs; this one is joined from the build's
// application id. applicationId() is static, so making a Settings does not create the Runtime
// instance.
Settings::Settings() { store.androidUrl = "market://details?id=" + Runtime::applicationId(); }

std::filesystem::path Settings::defaultFile() { return AppDirectory::path() / "settings.json"; }

Settings Settings::loadFile(const std::filesystem::path& file) {
    // Holds every default from the start, so each early return below hands back a complete object.
    Settings settings;
    const std::string source = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        PlatformLog::warning("Settings " + source + " not found; using defaults");
        return settings;
    }
    std::stringstream text;
    // An empty file copies nothing and leaves the text empty. That is not valid JSON, so it takes
    // the same path as a syntax error.
    text << in.rdbuf();
    // With exceptions off, a failed parse gives a discarded value. This also avoids an exception
    // message that could quote part of the file.
    nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        PlatformLog::warning("Settings " + source + " is not valid JSON; using defaults");
        return settings;
    }
    // Text such as [1] or "abc" is valid JSON but has no named groups to walk through.
    if (!root.is_object()) {
        PlatformLog::warning("Settings " + source + " does not hold a JSON object; using defaults");
        return settings;
    }
    applyJson(settings, root, source);
    return settings;
}

Settings& Settings::instance() {
    static Settings current;
    return current;
}

// Assigns into the existing object, so references obtained from instance() stay valid and see the
// defaults.
void Settings::reset() { instance() = Settings(); }

std::string Settings::describe() const {
    // Working on a copy lets this method stay const; the references taken below point into the
    // copy and live as long as it does.
    Settings self = *this;  // the table's accessors take a mutable object
    std::string out;
    for (const auto& e : table()) {
        // The name is written for secret settings as well, so a set password shows as
        // "server.password = (secret, set)".
        out += fullKey(e) + " = ";
        if (auto* sf = std::get_if<StringField>(&e.field)) {
            const std::string& value = (*sf)(self);
            if (e.secret)
                out += value.empty() ? "(secret, not set)" : "(secret, set)";
            else
                out += value;
        } else if (auto* inf = std::get_if<IntField>(&e.field)) {
            out += std::to_string((*inf)(self));
        } else if (auto* bf = std::get_if<BoolField>(&e.field)) {
            out += (*bf)(self) ? "true" : "false";
        }
        out += '\n';
    }
    return out;
}

// Follows the order of the table, the same as the lines of describe().
std::vector<std::string> Settings::keys() {
    std::vector<std::string> out;
    for (const auto& e : table()) out.push_back(fullKey(e));
    return out;
}

// Expects the full name, "server.password" and not "password". An unknown name gives false, just
// like a setting that is not secret, so false does not prove that the key exists.
bool Settings::isSecret(std::string_view key) {
    for (const auto& e : table())
        if (fullKey(e) == key) return e.secret;
    return false;
}

}  // namespace platform
