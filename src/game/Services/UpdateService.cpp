/*
 * Takes the lowest allowed version from the server's promo list, stores it and compares it with
 * this build's own. init() loads the stored minimum, sync() fetches the list, and onPromo()
 * applies it, flushes the record and then calls the caller's function, so that forceUpdate()
 * already sees the new value there. Before init() or a matching promo item the minimum is empty
 * and forceUpdate() returns false.
 */
#include "game/Services/UpdateService.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Utils/Singleton.h"
#include "game/Services/ServerService.h"
#include "game/Services/StorageService.h"
#include "game/com/Log.h"
#include "platform/storage/StorageRecord.h"

namespace tozzle {

namespace {

// Numbers come back as text, so a version may arrive in either form; a missing field or another
// type gives none.
std::optional<std::string> textOf(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return logtext::of(*it);
    return std::nullopt;
}

// The whole text as a finite number (blanks around it allowed), or none.
std::optional<double> numberOf(const std::string& text) {
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t') ++begin;
    // strtod would turn an empty text into 0 with nothing left over, which the check below would
    // accept.
    if (*begin == '\0') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(begin, &end);
    while (*end == ' ' || *end == '\t') ++end;
    // The rest of the text must be used up: for "1.2.3" the reading stops before ".3", so the
    // result is none.
    if (*end != '\0' || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

UpdateService::UpdateService() : record_(StorageService::getInstance().getUpdate()) {
    Singleton<UpdateService>::claim();
}

UpdateService& UpdateService::getInstance() { return Singleton<UpdateService>::instance(); }

void UpdateService::reset() { Singleton<UpdateService>::reset(); }

void UpdateService::init() {
    const nlohmann::json& data = record_->data();
    std::optional<std::string> stored = data.is_object() ? textOf(data, "minAppVersion") : std::nullopt;
    minAppVersion_ = stored ? *stored : AppConfig::appVersion();
}

void UpdateService::sync(std::function<void()> ready) {
    // One handler for reply and failure; the flag keeps ready to one call even when the
    // reply handler fails half-way and the failure path runs after it.
    auto pending = std::make_shared<std::function<void()>>(std::move(ready));
    auto finish = [pending](const ServerReply* reply) {
        if (!*pending) return;
        auto callback = std::move(*pending);
        *pending = nullptr;
        // Looks the instance up when the reply comes instead of capturing this, which may be gone
        // after reset().
        getInstance().onPromo(reply, callback);
    };
    ServerService::getInstance().get(
        ServerService::GET_PROMO, [finish](const ServerReply& reply) { finish(&reply); },
        [finish] { finish(nullptr); });
}

bool UpdateService::applyPromo(const ServerReply& reply) {
    const nlohmann::json* items = reply.properties();
    if (!items || !items->is_array()) return false;
    const std::string platformName = AppConfig::PLATFORM();
    for (const auto& item : *items) {
        if (!item.is_object() || !item.contains("properties")) return false;
        const nlohmann::json& props = item["properties"];
        if (!props.is_object()) continue;
        // An absent field compares unequal to any text, so an item has to carry all three.
        if (textOf(props, "title") != "AppUpdate" || textOf(props, "update") != "forced" ||
            textOf(props, "platform") != platformName)
            continue;
        // A later match overrides an earlier one, a lower version too.
        if (auto version = textOf(props, "version")) {
            minAppVersion_ = *version;
            if (!record_->data().is_object()) record_->data() = nlohmann::json::object();
            record_->data()["minAppVersion"] = minAppVersion_;
        }
    }
    return true;
}

void UpdateService::onPromo(const ServerReply* reply, const std::function<void()>& ready) {
    if (!reply || !applyPromo(*reply)) Log::warning(Log::DEFAULT, "Update policy sync failed");
    record_->flush();
    if (ready) ready();
}

bool UpdateService::forceUpdate() const {
    // Compared as numbers because text order fails on different lengths: 9010000 is below
    // 10002000, yet "9010000" sorts after "10002000". Equal versions, or a text that is no number,
    // give false.
    const auto required = numberOf(minAppVersion_);
    const auto own = numberOf(AppConfig::appVersion());
    return required && own && *own < *required;
}

}  // namespace tozzle
