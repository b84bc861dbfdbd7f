/*
 * Plays a store whose purchases leave receipts that stay open until the game fulfils them.
 * purchase() keeps the receipt and queues its event, and notifyFulfillment() closes it by id. A
 * new instance announces the service on a later frame and then raises the receipts still open.
 */
#include "platform/native/KindleStore.h"

namespace platform {

namespace {
std::shared_ptr<KindleStore>& slot() {
    static auto* store = new std::shared_ptr<KindleStore>();
    return *store;
}
}  // namespace

std::shared_ptr<KindleStore> KindleStore::shared() {
    if (!slot()) slot() = std::make_shared<KindleStore>();
    return slot();
}

void KindleStore::reset() { slot().reset(); }

KindleStore::KindleStore() : StoreStandIn(EXTENSION_ID, RECORD_NAME) {
    // Deferred so that the creator can attach its listeners first. Support and outcome are checked
    // when the job runs, so a script set just after construction still counts.
    deliverLater([this] {
        if (!supported() || purchaseOutcome() == StorePurchaseOutcome::Unavailable) return;
        raise(SERVICE_AVAILABLE);
        for (const auto& receipt : openPurchases())
            if (receipt.is_object()) raise(PURCHASE_SUCCEEDED, receipt);
    });
}

bool KindleStore::isSupported() {
    callSync("isSupported", nullptr);
    return supported();
}

void KindleStore::purchase(const std::string& sku) {
    callSync("purchase", {{"sku", sku}});
    switch (purchaseOutcome()) {
        case StorePurchaseOutcome::Bought: {
            nlohmann::json receipt = {{"sku", sku}, {"receiptId", newId("rcpt-")}};
            // Kept before the event is queued, so the receipt can already be fulfilled from inside
            // the event's handler.
            keepOpen(receipt);
            return raiseLater(PURCHASE_SUCCEEDED, receipt);
        }
        case StorePurchaseOutcome::UnknownItem: return raiseLater(PURCHASE_INVALID_SKU, {{"sku", sku}});
        case StorePurchaseOutcome::AlreadyOwned:
            return raiseLater(PURCHASE_FAILED, {{"sku", sku}, {"status", "ALREADY_PURCHASED"}});
        // These three leave the switch and share the "FAILED" event below it; the other cases
        // return from within.
        case StorePurchaseOutcome::Cancelled:
        case StorePurchaseOutcome::Failed:
        case StorePurchaseOutcome::Unavailable: break;
    }
    raiseLater(PURCHASE_FAILED, {{"sku", sku}, {"status", "FAILED"}});
}

void KindleStore::getItemData(const std::vector<std::string>& skus) {
    callSync("getItemData", {{"skus", skus}});
    // The request succeeds or fails as a whole: the failure event carries the full list of skus,
    // not the ones at fault.
    if (purchaseOutcome() == StorePurchaseOutcome::UnknownItem || purchaseOutcome() == StorePurchaseOutcome::Unavailable)
        return raiseLater(ITEM_DATA_FAILED, {{"skus", skus}});
    nlohmann::json items = nlohmann::json::array();
    for (const auto& sku : skus) items.push_back({{"sku", sku}});
    raiseLater(ITEM_DATA_LOADED, {{"items", items}});
}

bool KindleStore::notifyFulfillment(const std::string& receiptId) {
    callSync("notifyFulfillment", {{"receiptId", receiptId}});
    return closeOpen("receiptId", receiptId);
}

}  // namespace platform
