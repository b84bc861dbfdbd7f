/*
 * Holds the player's product counts as a short list that is searched in order, and keeps it in
 * step with a storage record and the server. Counts come from storage at creation, then from a
 * server reply, and change afterwards through setProductQuantity and useProduct. These two change
 * the list, write the record and then send the event, so a listener finds the new count already
 * stored. Using a product is also passed to the batch service and to analytics.
 */
#include "game/profiles/UserProducts.h"

#include "game/GamePlay/Grid.h"
#include "game/GamePlay/GridData.h"
#include "game/Services/BatchRequestService.h"
#include "game/Services/DataService.h"
#include "game/Services/ServerService.h"
#include "game/profiles/PlayerSync.h"
#include "game/Services/StorageService.h"
#include "game/Services/kontagent/KontagentService.h"
#include "game/com/Log.h"
#include "game/profiles/JsonValues.h"
#include "game/profiles/TypedRecord.h"
#include "game/profiles/UserProfile.h"
#include "game/profiles/UserProgress.h"

namespace tozzle {

namespace {
constexpr const char* EVT_NAME_BOOSTER_USED = "BoosterUsed";
}

// The callback and the record are set before the sync starts, because the sync's outcome is
// reported through the one and written through the other.
std::shared_ptr<UserProducts> UserProducts::create(const std::string& uuid, bool sync, SyncCallback onSync,
                                                   const std::string& copyFrom) {
    auto& storage = StorageService::getInstance();
    auto record = storage.getUserProducts(uuid);
    auto products = TypedRecord::loadOrMake<UserProducts>(
        record, copyFrom.empty() ? nullptr : storage.getUserProducts(copyFrom), RECORD_KEY,
        [&](UserProducts& made) { made.uuid = uuid; });
    products->onSyncCallback = std::move(onSync);
    products->record_ = record;
    products->flushLocal();
    if (sync) products->syncServerData();
    return products;
}

void UserProducts::setProductQuantity(const std::string& productId, int quantity) {
    putQuantity(productId, quantity);
    flushLocal();
    dispatchEventWith(UPDATE_PRODUCTS);
}

// Overwrites an existing entry in place and appends an unknown id at the end, which keeps ids
// single and their order steady. The quantity is stored as given, with no lower limit.
void UserProducts::putQuantity(const std::string& productId, int quantity) {
    for (auto& e : data) {
        if (e.prodId == productId) {
            e.quantity = quantity;
            return;
        }
    }
    data.push_back({productId, quantity});
}

// An unknown product and one whose count has run out both give 0.
int UserProducts::getProductQuantity(const std::string& productId) const {
    for (const auto& e : data) {
        if (e.prodId == productId) return e.quantity;
    }
    return 0;
}

// A running grid with data wins over the profile, since its level is the one being played. With
// neither a grid nor a progress the level is sent as an empty text.
nlohmann::json UserProducts::boosterUsedValues(const std::string& productId) {
    std::string level;
    if (auto grid = Grid::currentInstance(); grid && grid->gridData) {
        level = std::to_string(grid->gridData->levelId());
    } else if (auto profile = DataService::refProfile(); profile && profile->progress()) {
        level = std::to_string(profile->progress()->getLastOpenLevel());
    }
    return {{"st1", productId}, {"st2", "in_level"}, {"l", level}};
}

bool UserProducts::useProduct(const std::string& productId) {
    Entry* entry = nullptr;
    for (auto& e : data) {
        if (e.prodId == productId && e.quantity > 0) {
            // The pointer leads into data, so nothing between here and the decrement may add to or
            // clear the list. The test for a quantity above zero keeps the decrement from going
            // negative.
            entry = &e;
            break;
        }
    }
    if (!entry) return false;
    KontagentService::sendEvent2(EVT_NAME_BOOSTER_USED, boosterUsedValues(productId));
    entry->quantity -= 1;
    BatchRequestService::getInstance().useProduct(productId);
    flushLocal();
    dispatchEventWith(UPDATE_PRODUCTS);
    return true;
}

void UserProducts::clearAllProducts() {
    data.clear();
    flushLocal();
}

void UserProducts::syncServerData() {
    syncPlayerResource<UserProducts>(
        weak_from_this(), ServerService::GET_PRODUCTS, uuid,
        [](UserProducts& self, const nlohmann::json& reply) { return self.applyProducts(reply); },
        [](UserProducts& self, bool ok) {
            // onSyncFailed calls the callback with false itself, so only success is passed on
            // here.
            if (!ok) self.onSyncFailed();
            else if (self.onSyncCallback) self.onSyncCallback(true);
        });
}

bool UserProducts::applyProducts(const nlohmann::json& reply) {
    const nlohmann::json* entries = JsonValues::member(reply, "properties");
    if (!entries || !entries->is_array()) return false;
    // The whole reply is parsed into a separate list first, so one bad entry rejects it all and
    // leaves the old counts alone.
    std::vector<Entry> parsed;
    for (const auto& entry : *entries) {
        const nlohmann::json* props = JsonValues::member(entry, "properties");
        // Each entry nests two levels: its "properties" hold the "productId" and a further
        // "properties" object whose "value" is the count.
        const nlohmann::json* id = props ? JsonValues::member(*props, "productId") : nullptr;
        const nlohmann::json* inner = props ? JsonValues::member(*props, "properties") : nullptr;
        auto value = inner ? JsonValues::integer(*inner, "value") : std::nullopt;
        auto prodId = id ? JsonValues::text(*id) : std::nullopt;
        if (!prodId || !value) return false;
        parsed.push_back({*prodId, static_cast<int>(*value)});
    }
    // Each entry is announced as it is set; the record is written once, with the whole list.
    data.clear();
    // A repeated id goes through putQuantity twice and the later count wins: 2 and then 5 for the
    // same product leave 5. Listeners run while the list is still filling, so at the first event
    // only the first product can be read. The loop walks parsed, which a listener cannot change.
    for (const auto& e : parsed) {
        putQuantity(e.prodId, e.quantity);
        dispatchEventWith(UPDATE_PRODUCTS);
    }
    flushLocal();
    return true;
}

void UserProducts::onSyncFailed() {
    Log::error(Log::DEFAULT, "Sync user products failed");
    if (onSyncCallback) onSyncCallback(false);
}

// Without a record, as before create has set it or after dispose, there is nothing to write to.
void UserProducts::flushLocal() {
    if (!record_) return;
    TypedRecord::store(*record_, RECORD_KEY, *this);
    record_->flush();
}

void UserProducts::dispose() {
    removeEventListeners();
    // Once the callback and the record are released, a late reply can still change the counts in
    // memory but reports and stores nothing.
    onSyncCallback = nullptr;
    record_.reset();
}

nlohmann::json UserProducts::storedProperties() const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& e : data) list.push_back({{"prodId", e.prodId}, {"quantity", e.quantity}});
    return {{"uuid", uuid}, {"data", list}};
}

// Missing fields keep their present values. A stored entry without an id is skipped, and one
// without a whole number is kept with a count of 0.
void UserProducts::assignStoredProperties(const nlohmann::json& props) {
    if (auto v = JsonValues::text(props, "uuid")) uuid = *v;
    if (const nlohmann::json* list = JsonValues::member(props, "data"); list && list->is_array()) {
        data.clear();
        for (const auto& e : *list) {
            auto id = JsonValues::text(e, "prodId");
            auto q = JsonValues::integer(e, "quantity");
            if (id) data.push_back({*id, q ? static_cast<int>(*q) : 0});
        }
    }
}

}  // namespace tozzle
