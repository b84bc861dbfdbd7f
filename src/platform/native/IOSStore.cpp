/*
 * Turns each purchase into a JSON transaction whose result is settled at once, kept in the open
 * list and reported on a later frame. report() picks the event from the transaction's state and,
 * outside manual mode, closes the transaction; in manual mode it stays open until
 * finishTransaction(). Turning manual mode on sends what is still open through report() again.
 */
#include "platform/native/IOSStore.h"

namespace platform {

namespace {

std::shared_ptr<IOSStore>& slot() {
    // The holder is allocated once and never freed, so no store destructor runs from here at
    // process exit. reset() still lets go of the store itself.
    static auto* store = new std::shared_ptr<IOSStore>();
    return *store;
}

constexpr const char* PURCHASED = "purchased";
constexpr const char* CANCELLED = "cancelled";
constexpr const char* FAILED = "failed";

}  // namespace

std::shared_ptr<IOSStore> IOSStore::shared() {
    if (!slot()) slot() = std::make_shared<IOSStore>();
    return slot();
}

void IOSStore::reset() { slot().reset(); }

IOSStore::IOSStore() : StoreStandIn(EXTENSION_ID, RECORD_NAME) {}

bool IOSStore::isSupported() {
    callSync("isSupported", nullptr);
    return supported();
}

void IOSStore::setManualTransactionMode(bool manual) {
    callSync("setManualTransactionMode", {{"manual", manual}});
    // True only on the change from off to on; calling with true twice does not report the open
    // transactions a second time. It must be worked out before manual_ is overwritten.
    const bool watching = manual && !manual_;
    manual_ = manual;
    if (!watching) return;
    for (const auto& transaction : openPurchases())
        if (transaction.is_object()) deliverLater([this, transaction] { report(transaction); });
}

bool IOSStore::canMakePayments() {
    callSync("canMakePayments", nullptr);
    return supported() && purchaseOutcome() != StorePurchaseOutcome::Unavailable;
}

void IOSStore::purchase(const std::string& productId, int quantity) {
    callSync("purchase", {{"productId", productId}, {"quantity", quantity}});
    nlohmann::json transaction = {{"transactionId", newId("")}, {"productId", productId}};
    switch (purchaseOutcome()) {
        case StorePurchaseOutcome::Bought:
            transaction["state"] = PURCHASED;
            // The receipt is JSON packed into a string, not a nested object. For product "gems"
            // and quantity 2 it reads {"product_id":"gems","quantity":2,"transaction_id":"..."},
            // with the same id as the transaction around it.
            transaction["receipt"] = nlohmann::json{{"product_id", productId},
                                                    {"transaction_id", transaction["transactionId"]},
                                                    {"quantity", quantity}}
                                         .dump();
            break;
        case StorePurchaseOutcome::Cancelled: transaction["state"] = CANCELLED; break;
        case StorePurchaseOutcome::UnknownItem:
            transaction["state"] = FAILED;
            transaction["error"] = {{"code", PRODUCT_NOT_AVAILABLE}, {"message", "Product not available"}};
            break;
        case StorePurchaseOutcome::Unavailable:
            transaction["state"] = FAILED;
            transaction["error"] = {{"code", PAYMENT_INVALID}, {"message", "Payments are not allowed"}};
            break;
        case StorePurchaseOutcome::AlreadyOwned:
        case StorePurchaseOutcome::Failed:
            transaction["state"] = FAILED;
            transaction["error"] = {{"code", UNKNOWN}, {"message", "Cannot connect to the store"}};
            break;
    }
    // Kept before the report is queued, so the transaction is already in the open list when its
    // event arrives. Cancelled and failed ones are kept too, and in manual mode need finishing
    // like a bought one.
    keepOpen(transaction);
    deliverLater([this, transaction] { report(transaction); });
}

void IOSStore::report(const nlohmann::json& transaction) {
    // Works on a copy: "state" only selects the event and is left out of its data. manual_ is read
    // after the event is raised, so a listener that turns manual mode on while handling it keeps
    // this transaction open.
    nlohmann::json data = transaction;
    const std::string state = textOf(data, "state");
    data.erase("state");
    if (state == PURCHASED)
        raise(PURCHASE_SUCCEEDED, data);
    else if (state == CANCELLED)
        raise(PURCHASE_CANCELLED, data);
    else
        raise(PURCHASE_FAILED, data);
    // Without manual finishing the store closes the transaction once it has reported it.
    if (!manual_) closeOpen("transactionId", textOf(transaction, "transactionId"));
}

void IOSStore::loadProductDetails(const std::vector<std::string>& productIds) {
    callSync("loadProductDetails", {{"productIds", productIds}});
    if (!canMakePayments()) return raiseLater(PRODUCT_DETAILS_FAILED, {{"error", "Cannot connect to the store"}});
    nlohmann::json valid = nlohmann::json::array(), invalid = nlohmann::json::array();
    for (const auto& id : productIds) {
        // The id plays no part in the choice. While the outcome is UnknownItem, the ids "a" and
        // "b" both land in invalidProductIds and validProducts stays an empty array.
        if (purchaseOutcome() == StorePurchaseOutcome::UnknownItem)
            invalid.push_back(id);
        else
            valid.push_back({{"productId", id}});
    }
    raiseLater(PRODUCT_DETAILS_LOADED, {{"validProducts", valid}, {"invalidProductIds", invalid}});
}

bool IOSStore::finishTransaction(const std::string& transactionId) {
    callSync("finishTransaction", {{"transactionId", transactionId}});
    return closeOpen("transactionId", transactionId);
}

}  // namespace platform
