/*
 * Simulates a store's billing service: each request is recorded first, then answered by an event
 * raised for later. The scripted purchase outcome and the list of open purchases decide which
 * event that is. A purchase stays open, and so owned, until consume() closes it. Purchases,
 * inventory and item details need startService() to have succeeded first.
 */
#include "platform/native/AndroidBilling.h"

namespace platform {

namespace {

std::shared_ptr<AndroidBilling>& slot() {
    // Allocated once and never deleted, so the pointer stays usable while other statics are
    // destroyed at exit.
    static auto* billing = new std::shared_ptr<AndroidBilling>();
    return *billing;
}

nlohmann::json error(int id, const char* message) { return {{"errorId", id}, {"message", message}}; }

}  // namespace

std::shared_ptr<AndroidBilling> AndroidBilling::shared() {
    if (!slot()) slot() = std::make_shared<AndroidBilling>();
    return slot();
}

void AndroidBilling::reset() { slot().reset(); }

AndroidBilling::AndroidBilling() : StoreStandIn(EXTENSION_ID, RECORD_NAME) {}

bool AndroidBilling::isSupported() {
    callSync("isSupported", nullptr);
    // The answer comes from supported(); the outcome of the recorded call is not used.
    return supported();
}

void AndroidBilling::startService(const std::string& publicKey) {
    // The key reaches the native side; the record shows only whether one was given.
    callSync("startService", {{"publicKey", publicKey.empty() ? "" : "(set)"}});
    // A start that cannot succeed raises no event, and neither does a second start while the
    // service is running.
    if (!supported() || purchaseOutcome() == StorePurchaseOutcome::Unavailable || running_) return;
    running_ = true;
    raiseLater(SERVICE_READY);
}

bool AndroidBilling::isServiceRunning() const {
    // Checked anew on each call: a script that switches to Unavailable stops the service, and
    // switching back resumes it without another start.
    return running_ && purchaseOutcome() != StorePurchaseOutcome::Unavailable;
}

void AndroidBilling::purchase(const std::string& itemId) {
    callSync("purchase", {{"itemId", itemId}});
    if (!isServiceRunning()) return raiseLater(PURCHASE_FAILED, error(BILLING_UNAVAILABLE, "Billing unavailable"));
    switch (purchaseOutcome()) {
        case StorePurchaseOutcome::Bought: {
            // Buying the same item twice succeeds once, then fails as already owned until
            // consume() is called for it.
            if (owns(itemId))
                return raiseLater(PURCHASE_FAILED, error(ITEM_ALREADY_OWNED, "Item already owned"));
            nlohmann::json sale = {{"itemId", itemId}, {"orderId", newId("GPA.")}};
            // Recorded before the event is raised, so a listener that loads the inventory finds
            // the sale there.
            keepOpen(sale);
            return raiseLater(PURCHASE_SUCCEEDED, sale);
        }
        case StorePurchaseOutcome::Cancelled: return raiseLater(PURCHASE_FAILED, error(USER_CANCELED, "User canceled"));
        case StorePurchaseOutcome::AlreadyOwned:
            // Adds the missing purchase so that the inventory agrees with the error and a
            // following consume() can succeed.
            if (!owns(itemId)) addOwned(itemId);
            return raiseLater(PURCHASE_FAILED, error(ITEM_ALREADY_OWNED, "Item already owned"));
        case StorePurchaseOutcome::UnknownItem:
            return raiseLater(PURCHASE_FAILED, error(ITEM_UNAVAILABLE, "Item unavailable"));
        case StorePurchaseOutcome::Failed:
        case StorePurchaseOutcome::Unavailable: break;
    }
    // Reached only by the outcomes that break out of the switch; the other cases have returned.
    raiseLater(PURCHASE_FAILED, error(ERROR, "Purchase failed"));
}

void AndroidBilling::loadInventory() {
    callSync("loadInventory", nullptr);
    if (!isServiceRunning()) return raiseLater(INVENTORY_FAILED, error(BILLING_UNAVAILABLE, "Billing unavailable"));
    raiseLater(INVENTORY_LOADED, {{"items", openPurchases()}});
}

void AndroidBilling::consume(const std::string& itemId) {
    callSync("consume", {{"itemId", itemId}});
    // A local copy, so the sale being looped over stays valid for the event after closeOpen()
    // changes the stored list.
    const nlohmann::json open = openPurchases();
    for (const auto& sale : open) {
        if (textOf(sale, "itemId") != itemId) continue;
        closeOpen("itemId", itemId);
        return raiseLater(CONSUMED, sale);
    }
    raiseLater(CONSUME_FAILED, error(ITEM_NOT_OWNED, "Item not owned"));
}

void AndroidBilling::loadItemDetails(const std::vector<std::string>& itemIds) {
    callSync("loadItemDetails", {{"itemIds", itemIds}});
    // An unknown-item script fails the whole request, not single ids.
    if (!isServiceRunning() || purchaseOutcome() == StorePurchaseOutcome::UnknownItem)
        return raiseLater(ITEM_DETAILS_FAILED, error(ITEM_UNAVAILABLE, "Item unavailable"));
    // Made an array explicitly, so an empty id list yields an empty array rather than null.
    nlohmann::json items = nlohmann::json::array();
    for (const auto& id : itemIds) items.push_back({{"itemId", id}});
    raiseLater(ITEM_DETAILS_LOADED, {{"items", items}});
}

bool AndroidBilling::owns(const std::string& itemId) const {
    for (const auto& sale : openPurchases())
        if (textOf(sale, "itemId") == itemId) return true;
    return false;
}

// Creates a purchase without a success event, giving it an order id of its own as a real sale has.
void AndroidBilling::addOwned(const std::string& itemId) { keepOpen({{"itemId", itemId}, {"orderId", newId("GPA.")}}); }

}  // namespace platform
