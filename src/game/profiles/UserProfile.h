#pragma once
// The logged-in player's profile: currencies, lives and their refill, open map locations,
// audience tag and session count, and the player's progress, products, inbox and friend
// lists attached to it. Stored in the record "profile_" + id (key `profile`), flushed on
// every change of a currency, refreshed from the server's user data at login.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/profiles/User.h"

namespace platform {
class StorageRecord;
class Timer;
}  // namespace platform

namespace tozzle {

class UserProgress;
class UserProducts;
class UserInbox;
class InGameFriends;
class NotInGameFriends;

class UserProfile : public User, public std::enable_shared_from_this<UserProfile> {
public:
    static constexpr const char* TYPE_NAME = "com.brindlewick.profiles.UserProfile";
    static constexpr const char* RECORD_KEY = "profile";
    static constexpr const char* CHANGED_COINS = "changed_coins";          // data: ValueChange
    static constexpr const char* CHANGED_CRYSTALS = "changed_crystals";    // data: ValueChange
    static constexpr const char* CHANGED_LIVES_TIME = "changed_life_time"; // no data
    using SyncCallback = std::function<void(bool)>;

    struct ValueChange {
        double oldValue = 0;
        double newValue = 0;
    };

    // The stored profile of uuid, or a new one; with copyFrom naming a stored profile, seven
    // of its properties (names, picture, level, locale, locations, audience) are taken over.
    // Returns at once; the sync, when asked, reports later through onSync.
    static std::shared_ptr<UserProfile> create(const std::string& uuid, nlohmann::json names = nullptr,
                                               bool sync = true, SyncCallback onSync = {},
                                               const std::string& copyFrom = "", bool newSession = false);

    UserProfile();
    ~UserProfile() override;

    SyncCallback onSyncCallback;

    void syncServerData(bool newSession);
    void syncFBUserData();

    double ingameCoins() const { return ingameCoins_; }
    void setIngameCoins(double value);
    double ingameCrystals() const { return ingameCrystals_; }
    void setIngameCrystals(double value);

    // Lives (0 to MAX_LIVES), refilled one per NEXT_LIVES_TIME seconds of server time.
    double lives() const { return lives_; }
    void setLives(double value);
    double timeact() const { return timeact_; }
    void setTimeact(double value) { timeact_ = value; syncRecord(); }
    double newLivesTime() const { return newLivesTime_; }
    int heldLives() const { return heldLives_; }
    void livesFreeze(bool hold);
    void startTimer();

    bool music() const { return music_; }
    void setMusic(bool v) { music_ = v; syncRecord(); }
    bool sound() const { return sound_; }
    void setSound(bool v) { sound_ = v; syncRecord(); }
    int unlockedLocations() const { return unlockedLocations_; }
    void setUnlockedLocations(int value);
    double sessionCount() const { return sessionCount_; }
    void setSessionCount(double v) { sessionCount_ = v; syncRecord(); }
    const std::string& audienceTag() const { return audienceTag_; }
    void setAudienceTag(const std::string& v) { audienceTag_ = v; syncRecord(); }
    int audienceTagInt() const;

    // The number of progress records once a progress is attached, else the stored level.
    double level() const override;

    const std::shared_ptr<UserProgress>& progress() const { return progress_; }
    void setProgress(std::shared_ptr<UserProgress> progress);
    const std::shared_ptr<UserProducts>& products() const { return products_; }
    void setProducts(std::shared_ptr<UserProducts> products) { products_ = std::move(products); }
    const std::shared_ptr<UserInbox>& inbox() const { return inbox_; }
    void setInbox(std::shared_ptr<UserInbox> inbox) { inbox_ = std::move(inbox); }
    const std::shared_ptr<InGameFriends>& inGameFriends() const { return inGameFriends_; }
    void setIngameFriends(std::shared_ptr<InGameFriends> friends) { inGameFriends_ = std::move(friends); }
    const std::shared_ptr<NotInGameFriends>& notInGameFriends() const { return notInGameFriends_; }
    void setNotIngameFriends(std::shared_ptr<NotInGameFriends> friends) { notInGameFriends_ = std::move(friends); }

    // Opens the next map location (the location-unlock purchase); the argument is not read.
    void unlockNextChapter(const std::string& unused = "");
    // Marks the guest's account link for merging; works once per profile object.
    void updateMergeFlag();
    void flushLocal();
    void dispose() override;

    // Applies a user-data reply; false (nothing changed) when it is not this player's.
    bool applyUserData(const nlohmann::json& reply);

    nlohmann::json storedProperties() const override;
    void assignStoredProperties(const nlohmann::json& props) override;

private:
    void livesUpdate();
    void fullLivesNotificationUpdate();
    void onTimerTick();
    void onSyncFailed();
    // Keeps the record's content equal to the stored properties (written by the next flush).
    void syncRecord();

    double ingameCoins_ = 0;
    double ingameCrystals_ = 5;
    double lives_;
    double timeact_ = 0;
    bool music_ = true;
    bool sound_ = true;
    int unlockedLocations_ = 2;
    double sessionCount_ = 0;
    std::string audienceTag_ = "def";

    double newLivesTime_ = 0;
    int heldLives_ = 0;
    bool mergeFlagPending_ = true;
    bool reminded_ = false;         // the full-lives reminder was updated in this lives write
    std::shared_ptr<platform::StorageRecord> record_;
    std::unique_ptr<platform::Timer> timer_;
    std::shared_ptr<UserProgress> progress_;
    std::shared_ptr<UserProducts> products_;
    std::shared_ptr<UserInbox> inbox_;
    std::shared_ptr<InGameFriends> inGameFriends_;
    std::shared_ptr<NotInGameFriends> notInGameFriends_;
};

}  // namespace tozzle
