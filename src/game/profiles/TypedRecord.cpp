#include "game/profiles/TypedRecord.h"

#include <algorithm>

namespace tozzle {

namespace {

// Live objects by record and key. Both sides are weak: an object nobody holds any more is
// read from the record's content again, and a record that storage has forgotten (a new
// run in tests) never matches a record opened afterwards.
struct LiveEntry {
    std::weak_ptr<platform::StorageRecord> record;
    std::string key;
    std::string typeName;
    std::weak_ptr<void> object;
};

std::vector<LiveEntry>& liveEntries() {
    static std::vector<LiveEntry> entries;
    return entries;
}

void prune() {
    auto& entries = liveEntries();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const LiveEntry& e) { return e.record.expired() || e.object.expired(); }),
                  entries.end());
}

}  // namespace

nlohmann::json TypedRecord::wrap(const std::string& typeName, nlohmann::json properties) {
    return nlohmann::json{{TYPE_KEY, typeName}, {PROPERTIES_KEY, std::move(properties)}};
}

const nlohmann::json* TypedRecord::propertiesOf(const nlohmann::json& stored, const std::string& typeName) {
    if (!stored.is_object()) return nullptr;
    auto type = stored.find(TYPE_KEY);
    auto props = stored.find(PROPERTIES_KEY);
    if (type == stored.end() || !type->is_string() || *type != typeName) return nullptr;
    if (props == stored.end() || !props->is_object()) return nullptr;
    return &*props;
}

std::shared_ptr<void> TypedRecord::findLive(const std::shared_ptr<platform::StorageRecord>& record,
                                            const std::string& key, const std::string& typeName) {
    prune();
    for (auto& e : liveEntries()) {
        if (e.key == key && e.typeName == typeName && e.record.lock() == record) return e.object.lock();
    }
    return nullptr;
}

void TypedRecord::remember(const std::shared_ptr<platform::StorageRecord>& record, const std::string& key,
                           const std::string& typeName, std::shared_ptr<void> object) {
    prune();
    auto& entries = liveEntries();
    for (auto& e : entries) {
        if (e.key == key && e.record.lock() == record) {
            e.typeName = typeName;
            e.object = object;
            return;
        }
    }
    entries.push_back({record, key, typeName, object});
}

}  // namespace tozzle
