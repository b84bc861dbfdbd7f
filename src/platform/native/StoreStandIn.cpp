/*
 * Keeps a store's unfinished sales in a local StorageRecord and passes store events to listeners.
 * The record holds a JSON object whose "open" field is an array of sales; the constructor puts
 * that shape in place, and the other methods index it without checking again. keepOpen appends a
 * sale and closeOpen removes one, each flushing at once, so the disk copy follows every change.
 * Events go out through raise directly, or through raiseLater, which hands raise to deliverLater.
 */
#include "platform/native/StoreStandIn.h"

#include "platform/core/Crypto.h"
#include "platform/core/PlatformLog.h"
#include "platform/runtime/Settings.h"
#include "platform/storage/StorageRecord.h"

namespace platform {

namespace {
constexpr const char* RECORD_PATH = "/native_store/";
constexpr const char* OPEN_FIELD = "open";
}  // namespace

StorePurchaseOutcome storeOutcomeNamed(const std::string& text) {
    // The match is exact and case-sensitive, so "Success" falls through to the warning and still
    // gives Bought.
    if (text == "success") return StorePurchaseOutcome::Bought;
    if (text == "cancel") return StorePurchaseOutcome::Cancelled;
    if (text == "failure") return StorePurchaseOutcome::Failed;
    if (text == "unavailable") return StorePurchaseOutcome::Unavailable;
    if (text == "owned") return StorePurchaseOutcome::AlreadyOwned;
    if (text == "unknown") return StorePurchaseOutcome::UnknownItem;
    PlatformLog::warning("Settings: store.desktopPurchase \"" + text + "\" is not known; purchases succeed");
    return StorePurchaseOutcome::Bought;
}

StoreStandIn::StoreStandIn(std::string extensionId, const std::string& recordName)
    : NativeExtension(std::move(extensionId)),
      outcome_(storeOutcomeNamed(Settings::instance().store.desktopPurchase)),
      record_(StorageRecord::getLocal(recordName, RECORD_PATH)) {
    // A record that is new or holds another type is replaced here, because indexing a JSON value
    // such as a string or number by key throws.
    if (!record_->data().is_object()) record_->data() = nlohmann::json::object();
    // Indexing creates a missing field as null, which the array test then catches; a damaged value
    // is replaced by an empty list in the same way.
    auto& open = record_->data()[OPEN_FIELD];
    if (!open.is_array()) open = nlohmann::json::array();
}

std::uint64_t StoreStandIn::addEventListener(EventListener listener) {
    const std::uint64_t id = ++lastListenerId_;
    listeners_.add(id, std::move(listener), 0);
    return id;
}

void StoreStandIn::removeEventListener(std::uint64_t id) { listeners_.remove(id); }

nlohmann::json StoreStandIn::openPurchases() const { return record_->data()[OPEN_FIELD]; }

void StoreStandIn::forgetOpenPurchases() {
    record_->data()[OPEN_FIELD] = nlohmann::json::array();
    record_->flush();
}

void StoreStandIn::raise(const std::string& type, nlohmann::json data) {
    listeners_.dispatch(StoreEvent{type, std::move(data)});
}

void StoreStandIn::raiseLater(const std::string& type, nlohmann::json data) {
    deliverLater([this, type, data = std::move(data)] { raise(type, data); });
}

void StoreStandIn::keepOpen(nlohmann::json sale) {
    record_->data()[OPEN_FIELD].push_back(std::move(sale));
    record_->flush();
}

bool StoreStandIn::closeOpen(const std::string& field, const std::string& value) {
    auto& open = record_->data()[OPEN_FIELD];
    for (auto it = open.begin(); it != open.end(); ++it) {
        // textOf gives "" for a missing field, so without the empty test a search for "" would
        // match the first sale that lacks the field.
        if (!value.empty() && textOf(*it, field) == value) {
            open.erase(it);
            record_->flush();
            // Returning at once matters: the erase invalidates the iterators, and a single call
            // may close only one sale.
            return true;
        }
    }
    return false;
}

std::string StoreStandIn::textOf(const nlohmann::json& sale, const std::string& field) {
    if (!sale.is_object()) return "";
    const auto it = sale.find(field);
    return it != sale.end() && it->is_string() ? it->get<std::string>() : "";
}

// Random rather than counted, because sales on disk outlive the run and a counter starting over
// would hand out their ids again.
std::string StoreStandIn::newId(const std::string& prefix) { return prefix + Crypto::randomHex(8); }

}  // namespace platform
