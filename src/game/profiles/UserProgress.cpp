/*
 * Keeps one result per level in a list ordered by level and writes it to local storage whenever it
 * changes. Two paths raise results: a finished level through updateProgress and the server's
 * scores through applyScores. Both merge into the records, try to open the next level, save, and
 * then announce the changed records. The unlock limit is not stored and starts at 0, so
 * applyUnlock has to run after loading before a level can open or be looked up.
 */
#include "game/profiles/UserProgress.h"

#include <algorithm>

#include "game/Common/Configs/AppConfig.h"
#include "game/Services/ServerService.h"
#include "game/profiles/PlayerSync.h"
#include "game/Services/StorageService.h"
#include "game/com/Log.h"
#include "game/profiles/JsonValues.h"
#include "game/profiles/TypedRecord.h"

namespace tozzle {

std::shared_ptr<UserProgress> UserProgress::create(const std::string& uuid, bool sync, SyncCallback onSync,
                                                   const std::string& copyFrom) {
    auto& storage = StorageService::getInstance();
    auto record = storage.getUserProgress(uuid);
    auto progress = TypedRecord::loadOrMake<UserProgress>(
        record, copyFrom.empty() ? nullptr : storage.getUserProgress(copyFrom), RECORD_KEY,
        [&](UserProgress& made) { made.uuid = uuid; });
    progress->onSyncCallback = std::move(onSync);
    // Attached before flushLocal, which does nothing without a record. The callback above is
    // likewise in place before the sync can report.
    progress->record_ = record;
    progress->openLastLevel();
    progress->flushLocal();
    if (sync) progress->syncServerData();
    return progress;
}

void UserProgress::applyUnlock(int openLocations) {
    // The limit counts levels, not locations: 2 open locations allow 2 * LOCATION_LEVELS_COUNT
    // levels. It must be set before openLastLevel, which reads it.
    unlockLimit_ = AppConfig::LOCATION_LEVELS_COUNT * openLocations;
    openLastLevel();
    setIconLevel(getLastOpenLevel());
    flushLocal();
}

// Appends at most one level per call and returns null when it opens none. The list may not have
// reached the last level or the unlock limit, and its last record must have keys other than 0,
// since 0 keeps the next level closed. An empty list opens level 1.
std::shared_ptr<LevelProgress> UserProgress::openLastLevel(Records* opened) {
    int count = length();
    if (count >= AppConfig::MAX_LEVEL_ID || count >= unlockLimit_) return nullptr;
    if (!data.empty() && data.back()->keys == 0) return nullptr;
    auto level = std::make_shared<LevelProgress>(count + 1, 0, 0);
    data.push_back(level);
    if (opened) opened->push_back(level);
    return level;
}

// A record can exist beyond the unlock limit, because the server's scores are taken in whatever
// the limit. With 12 records and a limit of 10, level 11 is refused.
bool UserProgress::isValidLevel(int levelId) const {
    return levelId >= 1 && levelId <= unlockLimit_ && levelId <= length() && levelId <= AppConfig::MAX_LEVEL_ID;
}

void UserProgress::updateProgress(double levelId, double score, double keys) {
    int id = static_cast<int>(levelId);
    // Refuses fractions: 3.5 is cut to 3, which no longer equals the input.
    if (double(id) != levelId || !isValidLevel(id)) {
        Log::error(Log::DEFAULT, "Invalid levelId, the level may be locked or nonexistent");
        return;
    }
    auto record = data[id - 1];
    record->mergeData({{"levelId", levelId}, {"score", score}, {"keys", keys}});
    Records changed{record};
    setIconLevel(id);
    // Adds a newly opened level to the same list, so listeners learn of the win and the new level
    // in one event. The icon stays at the level played.
    openLastLevel(&changed);
    flushLocal();
    dispatchEventWith(UPDATE_PROGRESS, false, changed);
}

std::shared_ptr<LevelProgress> UserProgress::getLevelProgress(int levelId) const {
    return isValidLevel(levelId) ? data[levelId - 1] : nullptr;
}

int UserProgress::getLastOpenLevel() const { return std::min(length(), unlockLimit_); }

std::shared_ptr<LevelProgress> UserProgress::getLastLevelProgress() const {
    int last = getLastOpenLevel();
    return last > 0 ? data[last - 1] : nullptr;
}

// The icon moves forward only; replaying level 3 with the icon on 8 leaves it on 8.
void UserProgress::setIconLevel(int level) { iconLevel_ = std::max(iconLevel_, level); }

void UserProgress::refreshAllProgress() {
    // Levels beyond the limit are left out. The clamp to 0 below keeps the end of the range from
    // falling before its start.
    int last = std::min(unlockLimit_, length());
    Records records(data.begin(), data.begin() + std::max(last, 0));
    dispatchEventWith(UPDATE_PROGRESS, false, records);
}

void UserProgress::syncServerData() {
    // Hands over a weak pointer, so the object must be owned by a shared_ptr, as create arranges.
    syncPlayerResource<UserProgress>(
        weak_from_this(), ServerService::GET_USER_SCORES, uuid,
        [](UserProgress& self, const nlohmann::json& reply) { return self.applyScores(reply); },
        [](UserProgress& self, bool ok) {
            if (!ok) self.onSyncFailed();
            else if (self.onSyncCallback) self.onSyncCallback(true);
        });
}

bool UserProgress::applyScores(const nlohmann::json& reply) {
    const nlohmann::json* entries = JsonValues::member(reply, "properties");
    if (!entries || !entries->is_array()) return false;
    // Checks the form of the whole reply first, so that a false return leaves the records
    // untouched.
    for (const auto& entry : *entries) {
        const nlohmann::json* props = JsonValues::member(entry, "properties");
        if (!props || !props->is_object()) return false;
    }
    Records changed;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const nlohmann::json& props = (*entries)[i]["properties"];
        // An entry that names its level is matched by it (the server may leave levels out or
        // send them in any order); one that names none is the level of its place in the list.
        auto level = JsonValues::integer(props, "stage");
        if (!level) level = JsonValues::integer(props, "levelId");
        if (!level && !props.contains("stage") && !props.contains("levelId")) level = static_cast<long long>(i) + 1;
        // A level that is named but not readable as an integer also ends here; it does not fall
        // back to the place in the list.
        if (!level || *level < 1 || *level > AppConfig::MAX_LEVEL_ID) {
            Log::warning(Log::DEFAULT, "Scores entry without a valid level: ", props.dump());
            continue;
        }
        while (length() < *level) data.push_back(std::make_shared<LevelProgress>(length() + 1, 0, -1));
        // The list now reaches this level. With 3 records and an entry for level 6, levels 4 to 6
        // were added with score 0 and keys -1, and the entry is merged into index 5.
        auto record = data[*level - 1];
        // The merge runs for every accepted entry; the search keeps a level that is named twice
        // from being announced twice.
        if (record->mergeData(props) && std::find(changed.begin(), changed.end(), record) == changed.end()) {
            changed.push_back(record);
        }
    }
    // Comes before the icon is set, so that a level opened here counts towards its position.
    openLastLevel(&changed);
    setIconLevel(getLastOpenLevel());
    flushLocal();
    if (!changed.empty()) dispatchEventWith(UPDATE_PROGRESS, false, changed);
    return true;
}

void UserProgress::onSyncFailed() {
    Log::error(Log::DEFAULT, "Sync user progress failed");
    if (onSyncCallback) onSyncCallback(false);
}

void UserProgress::flushLocal() {
    if (!record_) return;
    TypedRecord::store(*record_, RECORD_KEY, *this);
    record_->flush();
}

void UserProgress::dispose() {
    removeEventListeners();
    // Must precede the release of the record, after which flushLocal writes nothing.
    flushLocal();
    onSyncCallback = nullptr;
    record_.reset();
}

nlohmann::json UserProgress::storedProperties() const {
    nlohmann::json records = nlohmann::json::array();
    for (const auto& r : data) records.push_back(TypedRecord::write(*r));
    return {{"uuid", uuid}, {"data", records}};
}

void UserProgress::assignStoredProperties(const nlohmann::json& props) {
    if (auto v = JsonValues::text(props, "uuid")) uuid = *v;
    if (const nlohmann::json* records = JsonValues::member(props, "data"); records && records->is_array()) {
        data.clear();
        for (const auto& stored : *records) {
            // Cuts an overlong stored list at the highest level there is.
            if (data.size() >= std::size_t(AppConfig::MAX_LEVEL_ID)) break;
            if (auto r = TypedRecord::read<LevelProgress>(stored)) data.push_back(r);
        }
    }
}

}  // namespace tozzle
