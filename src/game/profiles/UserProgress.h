#pragma once
// The player's result for every opened level, which level opens next, the limit of the
// open map locations and where the player's icon stands on the map. Stored per player in
// the record "progress_" + id (key `progress`), synced from the server's scores at login,
// raised when a level is won, announced with "update_progress".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/profiles/LevelProgress.h"
#include "platform/display/EventDispatcher.h"

namespace platform {
class StorageRecord;
}

namespace tozzle {

class UserProgress : public platform::EventDispatcher, public std::enable_shared_from_this<UserProgress> {
public:
    static constexpr const char* TYPE_NAME = "com.brindlewick.profiles.UserProgress";
    static constexpr const char* RECORD_KEY = "progress";
    // Data: the changed records (the records themselves, not copies).
    static constexpr const char* UPDATE_PROGRESS = "update_progress";
    using Records = std::vector<std::shared_ptr<LevelProgress>>;
    using SyncCallback = std::function<void(bool)>;

    // The stored progress of uuid (or a copy of copyFrom's stored one), or a new one; the
    // sync, when asked, reports later through onSync.
    static std::shared_ptr<UserProgress> create(const std::string& uuid, bool sync = true, SyncCallback onSync = {},
                                                const std::string& copyFrom = "");

    UserProgress() = default;

    std::string uuid;
    Records data;                   // record i has levelId i + 1
    SyncCallback onSyncCallback;

    void applyUnlock(int openLocations);
    // Opens the next level when allowed; appends it to `opened` when given.
    std::shared_ptr<LevelProgress> openLastLevel(Records* opened = nullptr);
    void updateProgress(double levelId, double score, double keys);
    std::shared_ptr<LevelProgress> getLevelProgress(int levelId) const;
    int getLastOpenLevel() const;
    std::shared_ptr<LevelProgress> getLastLevelProgress() const;
    int length() const { return static_cast<int>(data.size()); }
    int iconLevel() const { return iconLevel_; }
    void setIconLevel(int level);
    int unlockLimit() const { return unlockLimit_; }
    void refreshAllProgress();
    void syncServerData();
    void flushLocal();
    void dispose();

    nlohmann::json storedProperties() const;
    void assignStoredProperties(const nlohmann::json& props);

    // Applies a scores reply; false (nothing changed) when its form is wrong.
    bool applyScores(const nlohmann::json& reply);

private:
    bool isValidLevel(int levelId) const;
    void onSyncFailed();

    int unlockLimit_ = 0;
    int iconLevel_ = 0;
    std::shared_ptr<platform::StorageRecord> record_;
};

}  // namespace tozzle
