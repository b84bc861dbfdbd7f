#pragma once
// The gifts and requests friends sent to the player. Stored per player in the record
// "inbox_" + id (key `inbox`), rebuilt from the server's inbox at login and by the
// profile's timer, announced with "update_inbox". The record "inbox_data_" + id keeps the
// hidden item ids (key `ignoreInInbox`): items that stay but are neither shown nor counted.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/profiles/InboxItem.h"
#include "platform/display/EventDispatcher.h"

namespace platform {
class StorageRecord;
}

namespace tozzle {

class UserInbox : public platform::EventDispatcher, public std::enable_shared_from_this<UserInbox> {
public:
    static constexpr const char* TYPE_NAME = "com.brindlewick.profiles.UserInbox";
    static constexpr const char* RECORD_KEY = "inbox";
    static constexpr const char* HIDDEN_KEY = "ignoreInInbox";
    static constexpr const char* UPDATE_INBOX = "update_inbox";  // data: Update
    static constexpr const char* GIFT_LIFE = "life";
    static constexpr const char* GIFT_UNLOCK = "unlock";
    static constexpr const char* GIFT_COINS = "coins";   // a gift type the sync drops
    static constexpr const char* REQUEST_LIFE = "life";
    static constexpr const char* REQUEST_UNLOCK = "unlock";
    using SyncCallback = std::function<void(bool)>;

    // By how many items the inbox grew in a sync; 0 from every other change.
    struct Update {
        int newMsg = 0;
    };

    static std::shared_ptr<UserInbox> create(const std::string& uuid, bool sync = true, SyncCallback onSync = {},
                                             const std::string& copyFrom = "");

    UserInbox() = default;

    const std::string& uuid() const { return uuid_; }
    void setUuid(const std::string& uuid);   // opens the hidden-list record of that id

    std::vector<InboxItem> gifts;
    std::vector<InboxItem> requests;

    int messageCount() const;
    bool autoSync() const { return autoSync_; }
    void setAutoSync(bool on) { autoSync_ = on; }
    std::vector<InboxItem> getGifts(const std::string& type) const;
    std::vector<InboxItem> getRequests(const std::string& type) const;
    void deleteGiftRequest(const std::string& id, const std::string& kind);
    void hideUnlockGifts();
    void addIgnoreInInbox(const std::string& id);
    bool hasInIgnoreInInbox(const std::string& id) const;
    // The callback given replaces any earlier one; none given leaves none.
    void syncServerData(SyncCallback onSync = {});
    void onUpdate();
    void flushLocal();
    void dispose();

    // Applies an inbox reply; false (nothing changed) when its form is wrong. (The sync
    // drops a reply that arrives while autoSync is off before it gets here.)
    bool applyInbox(const nlohmann::json& reply);

    nlohmann::json storedProperties() const;
    void assignStoredProperties(const nlohmann::json& props);

private:
    const nlohmann::json* hiddenList() const;   // nullptr until the first addition
    void flushHidden();
    void onSyncFailed();

    std::string uuid_;
    bool autoSync_ = true;
    SyncCallback syncCallback_;
    std::shared_ptr<platform::StorageRecord> record_;
    std::shared_ptr<platform::StorageRecord> hiddenRecord_;
};

}  // namespace tozzle
