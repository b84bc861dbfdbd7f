/*
 * Brings together the friends held in the storage record, the server's reply and the social
 * login's list. create() loads the stored friends and may start a request; a reply reaches
 * applyFriends(), which replaces the list, adds the social names, stores it and announces it, and
 * onSyncEnded() then reports the outcome. Social entries and friends are matched by id. Changes
 * reach storage only while record_ is held.
 */
#include "game/profiles/InGameFriends.h"

#include <limits>

#include "game/Services/ServerService.h"
#include "game/Services/StorageService.h"
#include "game/com/Log.h"
#include "game/profiles/JsonValues.h"
#include "game/profiles/PlayerSync.h"
#include "game/profiles/TypedRecord.h"

namespace tozzle {

namespace {

// A friend from one entry's properties. The server counts levels from 0, the map from 1;
// a level that is not a number stays so, and the friend then stands on no level button.
std::shared_ptr<FriendProfile> friendFrom(const nlohmann::json& props) {
    auto f = std::make_shared<FriendProfile>();
    f->setIsInGameFriend(true);
    if (auto v = JsonValues::text(props, "userId")) f->setUuid(*v);
    if (auto v = JsonValues::text(props, "firstname")) f->setFirstName(*v);
    if (auto v = JsonValues::text(props, "gender")) f->setGender(*v);
    // A level sent as 4 or "4" becomes 5. Text that is no number gives NaN, and NaN + 1 is still
    // NaN.
    if (const nlohmann::json* v = JsonValues::member(props, "level"))
        f->setLevel(JsonValues::number(*v).value_or(std::numeric_limits<double>::quiet_NaN()) + 1);
    if (auto v = JsonValues::text(props, "locale")) f->setLocale(*v);
    if (auto v = JsonValues::number(props, "timestamp")) f->setTimestamp(*v);
    if (auto v = JsonValues::number(props, "totalLives")) f->setTotalLives(*v);
    return f;
}

}  // namespace

std::shared_ptr<InGameFriends> InGameFriends::create(const std::string& uuid, nlohmann::json socialFriends,
                                                     bool sync) {
    auto record = StorageService::getInstance().getUserFriends(uuid);
    auto friends = TypedRecord::loadOrMake<InGameFriends>(record, nullptr, RECORD_KEY,
                                                          [&](InGameFriends& made) { made.uuid = uuid; });
    // The object may already be live: while someone holds it, another create() on the same record
    // returns the same instance, and its social list is replaced here, even by null.
    friends->fbData_ = std::move(socialFriends);
    friends->record_ = record;
    friends->flushLocal();
    if (sync) {
        friends->syncRawData();
        friends->syncServerData();
    }
    return friends;
}

void InGameFriends::syncServerData() {
    // Stays null without a social list, whereas a login with no playing friends sends an empty
    // array.
    nlohmann::json ids = nullptr;
    if (fbData_.is_array()) {
        ids = nlohmann::json::array();
        for (const auto& entry : fbData_)
            if (auto id = JsonValues::text(entry, "uuid")) ids.push_back(*id);
    }
    // Needs an object owned by a shared_ptr, as create() makes it; otherwise the weak pointer is
    // empty and neither callback does anything.
    syncPlayerResource<InGameFriends>(
        weak_from_this(), ServerService::GET_USER_FRIENDS, uuid,
        [](InGameFriends& self, const nlohmann::json& reply) { return self.applyFriends(reply); },
        [](InGameFriends& self, bool ok) { self.onSyncEnded(ok); }, ids);
}

bool InGameFriends::applyFriends(const nlohmann::json& reply) {
    const nlohmann::json* entries = JsonValues::member(reply, "properties");
    if (!entries || !entries->is_array()) return false;
    // Built apart from data, which both rejecting returns above leave untouched. Entries without a
    // properties object are skipped, and an empty reply list is valid and empties data.
    List fresh;
    for (const auto& entry : *entries) {
        const nlohmann::json* props = JsonValues::member(entry, "properties");
        if (!props || !props->is_object()) continue;
        fresh.push_back(friendFrom(*props));
    }
    data = std::move(fresh);
    // Names go in before the flush so that the stored copy has them, and listeners are told last,
    // when the list is complete.
    syncRawData();
    flushLocal();
    refreshAllFriends();
    return true;
}

// Also gets false for a reply that arrived but held no list of entries.
void InGameFriends::onSyncEnded(bool ok) {
    if (!ok) Log::error(Log::DEFAULT, "Sync friends data failed");
    if (onSyncCallback) onSyncCallback(ok);
}

void InGameFriends::syncRawData() {
    if (!fbData_.is_array() || fbData_.empty()) return;
    for (const auto& f : data) {
        for (const auto& entry : fbData_) {
            if (JsonValues::text(entry, "uuid") != f->uuid()) continue;
            if (auto v = JsonValues::text(entry, "firstName")) f->setFirstName(*v);
            if (auto v = JsonValues::text(entry, "lastName")) f->setLastName(*v);
            break;
        }
    }
}

void InGameFriends::refreshAllFriends() { dispatchEventWith(UPDATE_FRIENDS, false, data); }

std::shared_ptr<FriendProfile> InGameFriends::findFriend(const std::string& id) const {
    for (const auto& f : data)
        if (f->uuid() == id) return f;
    return nullptr;
}

void InGameFriends::flushLocal() {
    if (!record_) return;
    TypedRecord::store(*record_, RECORD_KEY, *this);
    record_->flush();
}

// The friends stay in data. With record_ empty, flushLocal() returns at once, and without a social
// list syncRawData() changes no names.
void InGameFriends::dispose() {
    removeEventListeners();
    onSyncCallback = nullptr;
    record_.reset();
    fbData_ = nullptr;
}

nlohmann::json InGameFriends::storedProperties() const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& f : data) list.push_back(TypedRecord::write(*f));
    return {{"uuid", uuid}, {"data", list}};
}

void InGameFriends::assignStoredProperties(const nlohmann::json& props) {
    if (auto v = JsonValues::text(props, "uuid")) uuid = *v;
    if (const nlohmann::json* list = JsonValues::member(props, "data"); list && list->is_array()) {
        // Cleared only once a stored list is found, so properties without one keep the present
        // friends. Entries that are not typed FriendProfile objects are dropped.
        data.clear();
        for (const auto& stored : *list)
            if (auto f = TypedRecord::read<FriendProfile>(stored)) data.push_back(std::move(f));
    }
}

}  // namespace tozzle
