#pragma once
// The per-device player context, kept in the record "data": the count of application
// starts, the links between guest ids and social-network ids, the offset between the
// device clock and the game server's clock, and the id of the player who played last;
// in memory only, the current profile and the social network's access token.
//
// The record's `shareData` object is edited in place, so every change to it goes out with
// the next flush of "data", whoever causes it.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class StorageRecord;
}

namespace tozzle {

class UserProfile;

class DataService {
public:
    // One link between a social-network id and a guest id. It reads and writes the stored
    // list itself: a change of mergeRequired goes out with the next flush of "data".
    class AccountLink {
    public:
        std::string uuidFb() const;
        std::string uuidGs() const;
        bool mergeRequired() const;
        void setMergeRequired(bool required);

    private:
        friend class DataService;
        AccountLink(std::shared_ptr<platform::StorageRecord> record, std::size_t index)
            : record_(std::move(record)), index_(index) {}
        std::string text(const char* key) const;
        std::shared_ptr<platform::StorageRecord> record_;
        std::size_t index_;  // links are only ever appended, so the place holds
    };

    // What happens elsewhere when a profile becomes current: the leaderboard cache empties
    // when another player becomes current, and the device registers for push messages under
    // every new current player. The scene flow installs them at start-up.
    struct ProfileHooks {
        std::function<void()> clearHighScores;
        std::function<void()> registerDeviceToken;
    };

    static DataService& getInstance();
    static void reset();  // tests
    // Fails with "Singleton class, use getInstance()!" when one exists. Counts this start.
    DataService();

    // The current profile of every screen and service; none until a login chain has ended.
    static std::shared_ptr<UserProfile> refProfile();
    const std::shared_ptr<UserProfile>& currentProfile() const { return currentProfile_; }
    // Makes the profile current (none clears the slot and keeps the last played id).
    void setCurrentProfile(std::shared_ptr<UserProfile> profile);
    void setProfileHooks(ProfileHooks hooks) { hooks_ = std::move(hooks); }

    double openAppCount() const;
    const std::string& fbAccessToken() const { return fbAccessToken_; }
    void setFbAccessToken(std::string token) { fbAccessToken_ = std::move(token); }
    std::string uuidLastPlay() const;

    // The first link, in the order made, whose social or guest id is the id.
    std::optional<AccountLink> getAccountLink(const std::string& id) const;
    // Appends a link (not looking for one of either id), flushes and returns it.
    AccountLink setAccountLink(const std::string& uuidFb, const std::string& uuidGs);

    // The server clock: setServerTime takes the server's time in seconds at a sync;
    // getServerCurrentTime hands out the server's time now, which never goes back between
    // two syncs even when the device clock does. Neither flushes.
    void setServerTime(double serverSeconds);
    double getServerCurrentTime();

    void flushLocal();

private:
    static double deviceSeconds();  // whole seconds of the device clock

    std::shared_ptr<platform::StorageRecord> record_;
    std::shared_ptr<UserProfile> currentProfile_;
    std::string fbAccessToken_;
    ProfileHooks hooks_;
};

}  // namespace tozzle
