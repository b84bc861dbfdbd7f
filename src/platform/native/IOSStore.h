#pragma once
// Desktop stand-in for the iOS store extension. A purchase becomes a transaction that stays
// open (on disk, across runs) until the game finishes it; in manual finishing mode the
// game finishes every transaction itself, otherwise the store finishes it once reported.
// Switching manual finishing on is the moment the game watches the store's transactions:
// every transaction still open from an earlier run is reported again then.
//
//   purchase            bought: "purchaseSucceeded" {transactionId, productId, receipt}
//                       cancelled: "purchaseCancelled" {transactionId, productId}
//                       failed, owned already, an unknown product:
//                       "purchaseFailed" {transactionId, productId, error: {code, message}}
//   loadProductDetails  "productDetailsLoaded" {validProducts, invalidProductIds}, or
//                       "productDetailsFailed"
//
// The receipt is the text the store signs for the purchase; the game has it verified by
// the store's verification service.
#include <memory>
#include <string>
#include <vector>

#include "platform/native/StoreStandIn.h"

namespace platform {

class IOSStore : public StoreStandIn {
public:
    static constexpr const char* EXTENSION_ID = "com.tozzlemoor.native.IOSStore";
    static constexpr const char* RECORD_NAME = "ios_store";

    // Error codes of a failed transaction.
    static constexpr int PAYMENT_INVALID = 3;
    static constexpr int PRODUCT_NOT_AVAILABLE = 5;
    static constexpr int UNKNOWN = 0;

    // Events.
    static constexpr const char* PURCHASE_SUCCEEDED = "purchaseSucceeded";
    static constexpr const char* PURCHASE_CANCELLED = "purchaseCancelled";
    static constexpr const char* PURCHASE_FAILED = "purchaseFailed";
    static constexpr const char* PRODUCT_DETAILS_LOADED = "productDetailsLoaded";
    static constexpr const char* PRODUCT_DETAILS_FAILED = "productDetailsFailed";

    static std::shared_ptr<IOSStore> shared();
    static void reset();  // tests: the next use makes a fresh one (open transactions stay on disk)

    IOSStore();

    bool isSupported();
    void setManualTransactionMode(bool manual);
    bool canMakePayments();
    void purchase(const std::string& productId, int quantity);
    void loadProductDetails(const std::vector<std::string>& productIds);
    // False when no such transaction is open.
    bool finishTransaction(const std::string& transactionId);

private:
    void report(const nlohmann::json& transaction);

    bool manual_ = false;
};

}  // namespace platform
