/*
 * Keeps a player's gifts and requests in memory and in one storage record, with the ids of hidden
 * items in a second record. An inbox is loaded from storage first and can then be replaced by a
 * server reply, which is checked, filtered and written before listeners hear of it. Local changes
 * follow the same order: change the lists, flush, then dispatch. Server calls hold a weak pointer
 * to the inbox, so it must be owned by a shared_ptr for a reply to reach it.
 */
#include "game/profiles/UserInbox.h"

#include <algorithm>

#include "game/Services/BatchRequestService.h"
#include "game/Services/ServerService.h"
#include "game/Services/StorageService.h"
#include "game/com/Log.h"
#include "game/profiles/JsonValues.h"
#include "game/profiles/TypedRecord.h"

namespace tozzle {

// Loads the stored inbox or makes one, with the copyFrom record as a second source when an id is
// given. The local lists are ready on return, and the sync replaces them later if its reply is
// accepted.
std::shared_ptr<UserInbox> UserInbox::create(const std::string& uuid, bool sync, SyncCallback onSync,
                                             const std::string& copyFrom) {
    auto& storage = StorageService::getInstance();
    auto record = storage.getUserInbox(uuid);
    auto inbox = TypedRecord::loadOrMake<UserInbox>(
        record, copyFrom.empty() ? nullptr : storage.getUserInbox(copyFrom), RECORD_KEY,
        [&](UserInbox& made) { made.setUuid(uuid); });
    // flushLocal does nothing without record_, so the record has to be set before the flush.
    inbox->record_ = record;
    inbox->flushLocal();
    if (sync) inbox->syncServerData(std::move(onSync));
    return inbox;
}

void UserInbox::setUuid(const std::string& uuid) {
    uuid_ = uuid;
    hiddenRecord_ = StorageService::getInstance().getUserInboxData(uuid);
}

// The pointer leads into the record's own data, so it must not be kept across a change to that
// record. A missing record, a missing key and a value that is not an array all give nullptr.
const nlohmann::json* UserInbox::hiddenList() const {
    if (!hiddenRecord_) return nullptr;
    const nlohmann::json* list = JsonValues::member(hiddenRecord_->data(), HIDDEN_KEY);
    return list && list->is_array() ? list : nullptr;
}

void UserInbox::flushHidden() {
    if (hiddenRecord_) hiddenRecord_->flush();
}

// Takes off the length of the hidden list without looking its ids up, so the result relies on each
// hidden id standing there once and naming a listed item. Three gifts, two requests and one hidden
// id give 4.
int UserInbox::messageCount() const {
    int count = static_cast<int>(gifts.size() + requests.size());
    if (const nlohmann::json* hidden = hiddenList()) count -= static_cast<int>(hidden->size());
    return count;
}

std::vector<InboxItem> UserInbox::getGifts(const std::string& type) const {
    std::vector<InboxItem> out;
    for (const auto& g : gifts) {
        if (g.type == type) out.push_back(g);
    }
    return out;
}

std::vector<InboxItem> UserInbox::getRequests(const std::string& type) const {
    std::vector<InboxItem> out;
    for (const auto& r : requests) {
        if (r.type == type) out.push_back(r);
    }
    return out;
}

// Removes the first item with this id from the list that kind names, and the id from the hidden
// list too, since messageCount would otherwise go on subtracting it. An unknown id still leads to
// a write and an event.
void UserInbox::deleteGiftRequest(const std::string& id, const std::string& kind) {
    auto removeFirst = [&](std::vector<InboxItem>& items) {
        auto it = std::find_if(items.begin(), items.end(), [&](const InboxItem& i) { return i.id == id; });
        if (it != items.end()) items.erase(it);
    };
    if (kind == "requests") removeFirst(requests);
    if (kind == "gifts") removeFirst(gifts);
    if (hiddenList()) {
        // hiddenList() returned non-null, so the record exists and the key holds an array.
        auto& hidden = hiddenRecord_->data()[HIDDEN_KEY];
        for (auto it = hidden.begin(); it != hidden.end(); ++it) {
            if (JsonValues::text(*it) == id) {
                hidden.erase(it);
                flushHidden();
                // erase invalidates the iterator, so the loop has to end here.
                break;
            }
        }
    }
    flushLocal();
    onUpdate();
}

// The gifts stay in the list and only their ids are recorded as hidden, so getGifts still returns
// them.
void UserInbox::hideUnlockGifts() {
    for (const auto& g : gifts) {
        if (g.type == GIFT_UNLOCK) addIgnoreInInbox(g.id);
    }
    flushLocal();
    onUpdate();
}

void UserInbox::addIgnoreInInbox(const std::string& id) {
    if (!hiddenRecord_) return;
    auto& data = hiddenRecord_->data();
    // A new record may hold no object yet, and push_back needs an array, so both levels are put in
    // place before the id is added.
    if (!data.is_object()) data = nlohmann::json::object();
    if (!data.contains(HIDDEN_KEY) || !data[HIDDEN_KEY].is_array()) data[HIDDEN_KEY] = nlohmann::json::array();
    data[HIDDEN_KEY].push_back(id);
    flushHidden();
}

bool UserInbox::hasInIgnoreInInbox(const std::string& id) const {
    const nlohmann::json* hidden = hiddenList();
    if (!hidden) return false;
    return std::any_of(hidden->begin(), hidden->end(), [&](const nlohmann::json& v) { return JsonValues::text(v) == id; });
}

void UserInbox::syncServerData(SyncCallback onSync) {
    syncCallback_ = std::move(onSync);
    std::weak_ptr<UserInbox> weak = weak_from_this();
    ServerService::getInstance().get(
        ServerService::GET_INBOX,
        [weak](const nlohmann::json& reply) {
            // The inbox may be gone by the time the reply comes. In that case, or with autoSync
            // off, the reply is dropped and the callback is not called.
            auto self = weak.lock();
            if (!self || !self->autoSync_) return;   // the inbox popup holds the lists still
            if (!self->applyInbox(reply)) {
                self->onSyncFailed();
                return;
            }
            if (self->syncCallback_) self->syncCallback_(true);
        },
        [weak] {
            if (auto self = weak.lock()) self->onSyncFailed();
        },
        uuid_);
}

// Works in two passes: the first checks the form of the whole reply, the second replaces the
// lists. Clearing before the check is finished would lose the local items to a malformed reply.
bool UserInbox::applyInbox(const nlohmann::json& reply) {
    const nlohmann::json* groups = JsonValues::member(reply, "properties");
    if (!groups || !groups->is_array()) return false;
    for (const auto& group : *groups) {
        const nlohmann::json* cls = JsonValues::member(group, "class");
        const nlohmann::json* items = JsonValues::member(group, "properties");
        if (!cls || !cls->is_array() || !items || !items->is_array()) return false;
        for (const auto& item : *items) {
            const nlohmann::json* props = JsonValues::member(item, "properties");
            if (!props || !props->is_object()) return false;
        }
    }
    int before = static_cast<int>(gifts.size() + requests.size());
    gifts.clear();
    requests.clear();
    nlohmann::json hidden = hiddenList() ? *hiddenList() : nlohmann::json::array();
    auto isHidden = [&](const std::string& id) {
        return std::any_of(hidden.begin(), hidden.end(), [&](const nlohmann::json& v) { return JsonValues::text(v) == id; });
    };
    // Collects the hidden ids that the server still lists, so ids of vanished items drop out. With
    // a and b hidden and a reply holding a and c, the new hidden list is just a.
    nlohmann::json keepHidden = nlohmann::json::array();
    auto& batch = BatchRequestService::getInstance();
    // operator[] on a const json needs the key to exist, which the first pass has made certain for
    // "class" and "properties".
    for (const auto& group : *groups) {
        std::string kind = group["class"].empty() ? "" : JsonValues::text(group["class"][0]).value_or("");
        if (kind != "gift" && kind != "request") continue;
        for (const auto& item : group["properties"]) {
            const nlohmann::json& props = item["properties"];
            InboxItem entry = InboxItem::fromJson(props);
            // Dropped before the hidden check, so the id of such a gift does not stay in the
            // hidden list either.
            if (kind == "gift" && entry.type != GIFT_UNLOCK && entry.type != GIFT_LIFE) continue;
            if (isHidden(entry.id)) {
                bool kept = std::any_of(keepHidden.begin(), keepHidden.end(),
                                        [&](const nlohmann::json& v) { return v == entry.id; });
                if (!kept) keepHidden.push_back(entry.id);
            }
            const char* batchKind = kind == "gift" ? "gifts" : "requests";
            // Without this test an item the player has just answered would come back until the
            // server has handled the answer.
            if (batch.hasGiftRequest(uuid_, entry.id, batchKind)) continue;   // its answer is still on its way
            (kind == "gift" ? gifts : requests).push_back(entry);
        }
    }
    if (hiddenRecord_) {
        if (!hiddenRecord_->data().is_object()) hiddenRecord_->data() = nlohmann::json::object();
        // Written even when no id is left, which replaces the old list with an empty one.
        hiddenRecord_->data()[HIDDEN_KEY] = keepHidden;
        flushHidden();
    }
    flushLocal();
    // Compares raw list sizes, hidden items included, and can be negative: 5 items before and 3
    // now give -2.
    int now = static_cast<int>(gifts.size() + requests.size());
    dispatchEventWith(UPDATE_INBOX, false, Update{now - before});
    return true;
}

void UserInbox::onUpdate() { dispatchEventWith(UPDATE_INBOX, false, Update{0}); }

void UserInbox::onSyncFailed() {
    Log::error(Log::DEFAULT, "Sync inbox data failed");
    if (syncCallback_) syncCallback_(false);
}

// Does nothing until create has set the record, and again after dispose has released it.
void UserInbox::flushLocal() {
    if (!record_) return;
    TypedRecord::store(*record_, RECORD_KEY, *this);
    record_->flush();
}

void UserInbox::dispose() {
    removeEventListeners();
    record_.reset();
    hiddenRecord_.reset();
    syncCallback_ = nullptr;
}

// The hidden ids are left out because they live in their own record.
nlohmann::json UserInbox::storedProperties() const {
    nlohmann::json g = nlohmann::json::array(), r = nlohmann::json::array();
    for (const auto& i : gifts) g.push_back(i.toJson());
    for (const auto& i : requests) r.push_back(i.toJson());
    return {{"uuid", uuid_}, {"gifts", g}, {"requests", r}};
}

void UserInbox::assignStoredProperties(const nlohmann::json& props) {
    // Setting the uuid also opens the hidden-list record of that id, so the two records stay
    // matched.
    if (auto v = JsonValues::text(props, "uuid")) setUuid(*v);
    auto readList = [&](const char* key, std::vector<InboxItem>& out) {
        const nlohmann::json* list = JsonValues::member(props, key);
        // A key without an array keeps the current list, while an empty array empties it.
        if (!list || !list->is_array()) return;
        out.clear();
        for (const auto& i : *list) out.push_back(InboxItem::fromJson(i));
    };
    readList("gifts", gifts);
    readList("requests", requests);
}

}  // namespace tozzle
