#pragma once
// The player's friends who play the game. Stored per player in the record "friends_" + id
// (key `friends`) and replaced whole by each sync with the server's friends resource, which
// is told the social ids of the friends who play (header "Friends"). Names come from the
// social login (`fbData`), since the server sends no last name. Every sync that reads
// announces the list with "update_friends"; a failed one keeps the stored list.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/profiles/FriendProfile.h"
#include "platform/display/EventDispatcher.h"

namespace platform {
class StorageRecord;
}

namespace tozzle {

class InGameFriends : public platform::EventDispatcher, public std::enable_shared_from_this<InGameFriends> {
public:
    static constexpr const char* TYPE_NAME = "com.brindlewick.profiles.InGameFriends";
    static constexpr const char* RECORD_KEY = "friends";
    static constexpr const char* UPDATE_FRIENDS = "update_friends";  // data: List (the list itself)
    using SyncCallback = std::function<void(bool)>;
    using List = std::vector<std::shared_ptr<FriendProfile>>;

    // The stored friends of uuid, or none yet; socialFriends is the social login's list of
    // friends who play ({uuid, firstName, lastName}), null for a guest. Returns at once.
    static std::shared_ptr<InGameFriends> create(const std::string& uuid, nlohmann::json socialFriends = nullptr,
                                                 bool sync = true);

    InGameFriends() = default;

    std::string uuid;
    List data;
    SyncCallback onSyncCallback;  // called when a sync ends

    const nlohmann::json& fbData() const { return fbData_; }
    void setFbData(nlohmann::json socialFriends) { fbData_ = std::move(socialFriends); }

    void syncServerData();
    // Gives each friend the names of its social entry (each name only when the entry has it).
    void syncRawData();
    void refreshAllFriends();
    std::shared_ptr<FriendProfile> findFriend(const std::string& id) const;
    void flushLocal();
    void dispose();

    // Applies a friends reply; false (the list kept) when it has no list of entries.
    bool applyFriends(const nlohmann::json& reply);

    nlohmann::json storedProperties() const;
    void assignStoredProperties(const nlohmann::json& props);

private:
    void onSyncEnded(bool ok);

    nlohmann::json fbData_;
    std::shared_ptr<platform::StorageRecord> record_;
};

}  // namespace tozzle
