/*
 * Answers the game's questions about platform, server address, store link, version and stage,
 * mostly from one record built on first use. That first access copies the server settings and the
 * lower-cased system name, so later changes to them are not seen until reset() empties the record.
 * The platform flags start out false; deviceIdentification() has to run before PLATFORM() and
 * STORE_URL() can tell the systems apart. Stage size, time and application version are read afresh
 * on each call.
 */
#include "game/Common/Configs/AppConfig.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/controls/TextRenderer.h"
#include "platform/display/Engine.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DeviceProfile.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Settings.h"

namespace tozzle {

namespace {

std::string lower(std::string s) {
    // tolower() is defined only for unsigned char values and EOF, hence the lambda's parameter
    // type: a plain char above 127 could arrive as a negative number.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool containsAny(const std::string& text, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return text.find(w) != std::string::npos; });
}

// Class-wide state, made on first use.
struct State {
    std::string os;
    std::string protocol;
    std::string restVersion;
    std::string host;
    std::string restPassword;
    // Points to a size owned elsewhere, SD until setResourceSize() is called.
    const ResourceSize* resourceSize = &ResourceSize::SD;
    bool isIOS = false, isAndroid = false, isKindle = false;
    bool isAppActive = true;
    bool isEnableLocalNotification = true;
    int currentPlace = 0;
};

// An empty slot means not used yet or reset; state() fills it on the next access.
std::optional<State>& slot() {
    static std::optional<State> state;
    return state;
}

State& state() {
    auto& s = slot();
    if (!s) {
        const auto& settings = platform::Settings::instance();
        State fresh;
        fresh.os = lower(platform::Runtime::instance().deviceProfile().os);
        fresh.protocol = settings.server.protocol;
        fresh.restVersion = settings.server.versionPath;
        fresh.host = settings.server.host;
        fresh.restPassword = settings.server.password;
        fresh.isEnableLocalNotification = settings.device.localNotifications;
        // The record enters the slot only when complete, so an exception while reading the
        // settings leaves the slot empty and the next call starts over.
        s = std::move(fresh);
        // Controls of the kit that get no text renderer of their own draw in the game's font.
        platform::TextRenderer::setDefaultFactory([] {
            return std::make_shared<platform::TextRenderer>(platform::TextFormat{"tozzle_font", 16},
                                                            platform::TextureSmoothing::Bilinear);
        });
    }
    return *s;
}

}  // namespace

std::string AppConfig::STORE_URL_IOS() { return platform::Settings::instance().store.iosUrl; }
std::string AppConfig::STORE_URL_ANDROID() {
    const auto& url = platform::Settings::instance().store.androidUrl;
    // Without a configured address the link is built from the application id, in the scheme the
    // Android store app answers to.
    return url.empty() ? "market://details?id=" + platform::Runtime::applicationId() : url;
}
std::string AppConfig::STORE_URL_KINDLE() { return ""; }

void AppConfig::deviceIdentification() {
    State& s = state();
    s.isIOS = containsAny(s.os, {"ios", "iphone", "ipad"});
    s.isAndroid = containsAny(s.os, {"linux", "android"});
    const auto& device = platform::Runtime::instance().deviceProfile();
    s.isKindle = false;
    // A brand, when given, decides alone; the manufacturer is looked at only when the brand is
    // empty.
    if (!device.brand.empty())
        s.isKindle = lower(device.brand).find("amazon") != std::string::npos;
    else if (!device.deviceManufacturer.empty())
        s.isKindle = lower(device.deviceManufacturer).find("amazon") != std::string::npos;
    // Kindle runs an Android-based system, so the text test above can set isAndroid too.
    // PLATFORM() and STORE_URL() ask for Android first and would not reach their Kindle branch
    // without this.
    if (s.isKindle) s.isAndroid = false;
}

bool AppConfig::isAppActive() { return state().isAppActive; }
void AppConfig::setIsAppActive(bool active) { state().isAppActive = active; }
bool AppConfig::isEnableLocalNotification() { return state().isEnableLocalNotification; }
void AppConfig::setIsEnableLocalNotification(bool enabled) { state().isEnableLocalNotification = enabled; }
bool AppConfig::isIOS() { return state().isIOS; }
bool AppConfig::isAndroid() { return state().isAndroid; }
bool AppConfig::isKindle() { return state().isKindle; }
const std::string& AppConfig::os() { return state().os; }

std::string AppConfig::PLATFORM() {
    if (isIOS()) return PLATFORM_IOS;
    if (isAndroid()) return PLATFORM_ANDROID;
    // The fall-through: a system that matched no flag ends here too, as does a call before
    // deviceIdentification().
    return PLATFORM_KINDLE;
}

std::string AppConfig::STORE_URL() {
    if (isIOS()) return STORE_URL_IOS();
    if (isAndroid()) return STORE_URL_ANDROID();
    return STORE_URL_KINDLE();
}

const std::string& AppConfig::protocol() { return state().protocol; }
std::string AppConfig::restHost() { return state().protocol + "://" + state().host + "/"; }
const std::string& AppConfig::restVersion() { return state().restVersion; }
const std::string& AppConfig::restPassword() { return state().restPassword; }
std::string AppConfig::restXMLSocket() { return "xmlsocket://" + state().host + ":843"; }
std::string AppConfig::restCrossDomain() { return restHost() + "crossdomain.xml"; }

const ResourceSize& AppConfig::resourceSize() { return *state().resourceSize; }
// Only the address is kept, so the size must live as long as it is in use here: the constants of
// ResourceSize do, a temporary would not.
void AppConfig::setResourceSize(const ResourceSize& size) { state().resourceSize = &size; }

double AppConfig::stageWidth() {
    // Without a current engine the size is 0, so check before dividing by it.
    auto* engine = platform::Engine::current();
    return engine ? engine->stage().stageWidth() : 0;
}

double AppConfig::stageHeight() {
    auto* engine = platform::Engine::current();
    return engine ? engine->stage().stageHeight() : 0;
}

int AppConfig::currentPlace() { return state().currentPlace; }
void AppConfig::setCurrentPlace(int place) { state().currentPlace = place; }

double AppConfig::currentTime() { return double(platform::Clock::instance().epochMs()) / 1000.0; }

std::string AppConfig::appVersion() { return versionCode(platform::Runtime::applicationVersion()); }

// "1.2.3" gives "1002003" and "1.12" gives "1012000". The first part is not padded, and parts
// after the third are ignored. The fixed width keeps codes in version order as numbers while the
// second and third parts stay below 1000.
std::string AppConfig::versionCode(const std::string& versionNumber) {
    std::vector<std::string> parts;
    std::stringstream in(versionNumber);
    for (std::string part; std::getline(in, part, '.');) parts.push_back(part);
    // A shorter number reads as if its missing parts were 0.
    while (parts.size() < 3) parts.push_back("0");
    auto pad = [](const std::string& p) {
        if (p.size() == 1) return "00" + p;
        if (p.size() == 2) return "0" + p;
        return p;
    };
    return parts[0] + pad(parts[1]) + pad(parts[2]);
}

// Strings handed out by reference, such as os(), live in the slot and must not be used after this.
void AppConfig::reset() { slot().reset(); }

}  // namespace tozzle
