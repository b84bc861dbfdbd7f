#pragma once
// Desktop stand-in for the Kindle store extension. Made, it reports on a later frame that
// its service is available (never while the store is unavailable) and then hands over
// again every receipt of an earlier run that the game has not fulfilled; a receipt stays
// (on disk, across runs) until the game reports it fulfilled.
//
//   purchase     bought: "purchaseSucceeded" {sku, receiptId}
//                cancelled or failed: "purchaseFailed" {sku, status: "FAILED"} (the store
//                tells no cancel apart); owned already: status "ALREADY_PURCHASED";
//                an unknown item: "purchaseInvalidSku" {sku}
//   getItemData  "itemDataLoaded" {items: [{sku}]}, or "itemDataFailed" {skus}
#include <memory>
#include <string>
#include <vector>

#include "platform/native/StoreStandIn.h"

namespace platform {

class KindleStore : public StoreStandIn {
public:
    static constexpr const char* EXTENSION_ID = "com.tozzlemoor.native.KindleStore";
    static constexpr const char* RECORD_NAME = "kindle_store";

    // Events.
    static constexpr const char* SERVICE_AVAILABLE = "serviceAvailable";
    static constexpr const char* PURCHASE_SUCCEEDED = "purchaseSucceeded";
    static constexpr const char* PURCHASE_FAILED = "purchaseFailed";
    static constexpr const char* PURCHASE_INVALID_SKU = "purchaseInvalidSku";
    static constexpr const char* ITEM_DATA_LOADED = "itemDataLoaded";
    static constexpr const char* ITEM_DATA_FAILED = "itemDataFailed";

    static std::shared_ptr<KindleStore> shared();
    static void reset();  // tests: the next use makes a fresh one (unfulfilled receipts stay on disk)

    KindleStore();

    bool isSupported();
    void purchase(const std::string& sku);
    void getItemData(const std::vector<std::string>& skus);
    // False when no such receipt is open.
    bool notifyFulfillment(const std::string& receiptId);
};

}  // namespace platform
