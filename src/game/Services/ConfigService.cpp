/*
 * Fetches a few web settings from the server, stores them in a record and answers the getters from
 * it. Both outcomes of the request started by sync end in onConfig, which copies the usable fields
 * and flushes. The getters read the record at each call, so a new value shows as soon as a reply
 * has been applied.
 */
#include "game/Services/ConfigService.h"

#include "game/Common/Utils/Singleton.h"
#include "game/Services/ServerService.h"
#include "game/Services/StorageService.h"
#include "game/com/Log.h"
#include "platform/runtime/Settings.h"
#include "platform/storage/StorageRecord.h"

namespace tozzle {

namespace {

// A reply value as text; lists, objects and null are no text.
bool asText(const nlohmann::json& value, std::string& out) {
    // On false, out stays as it was and the caller stores nothing for that field.
    if (value.is_string()) out = value.get<std::string>();
    else if (value.is_number() || value.is_boolean()) out = logtext::of(value);
    else return false;
    return true;
}

}  // namespace

ConfigService::ConfigService() : record_(StorageService::getInstance().getConfig()) {
    Singleton<ConfigService>::claim();
}

ConfigService& ConfigService::getInstance() { return Singleton<ConfigService>::instance(); }

void ConfigService::reset() { Singleton<ConfigService>::reset(); }

void ConfigService::sync() {
    // The callbacks capture nothing and look the service up when they run, so a pending request
    // holds no pointer to an instance that reset may have dropped.
    ServerService::getInstance().get(
        ServerService::GET_CONFIG, [](const ServerReply& reply) { getInstance().onConfig(&reply); },
        [] { getInstance().onConfig(nullptr); });
}

void ConfigService::onConfig(const ServerReply* reply) {
    const nlohmann::json* properties = reply ? reply->properties() : nullptr;
    if (!properties) {
        Log::warning(Log::DEFAULT, "Config sync failed");
        return;
    }
    nlohmann::json& data = record_->data();
    // Writing by key into a JSON value that is neither an object nor null throws, so a damaged
    // record starts over as an empty object.
    if (!data.is_object()) data = nlohmann::json::object();
    if (properties->is_object()) {
        static const std::pair<const char*, const char*> fields[] = {
            {"cdnUrl", "cdnUrl"}, {"appUrl", "appUrl"}, {"facebookAppNamespace", "appFbName"}};
        for (const auto& [replyKey, recordKey] : fields) {
            auto it = properties->find(replyKey);
            std::string text;
            // A field that is absent or has no text form keeps its earlier stored value: a reply
            // with just cdnUrl leaves appUrl and appFbName alone.
            if (it != properties->end() && asText(*it, text)) data[recordKey] = text;
        }
    }
    record_->flush();
}

std::string ConfigService::stored(const char* key) const {
    const nlohmann::json& data = record_->data();
    if (!data.is_object()) return {};
    auto it = data.find(key);
    return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string ConfigService::appUrl() const {
    const std::string value = stored("appUrl");
    return value.empty() ? platform::Settings::instance().web.appUrl : value;
}

std::string ConfigService::appFbName() const {
    const std::string value = stored("appFbName");
    return value.empty() ? platform::Settings::instance().web.appFbName : value;
}

}  // namespace tozzle
