#pragma once
// Desktop stand-in for the Android billing extension. The game starts its billing service
// with the application's public key; once the service is ready the game may buy items,
// list the items the player owns and consume them. A bought item stays owned (on disk,
// across runs) until it is consumed, and buying an owned item fails with
// ITEM_ALREADY_OWNED.
//
//   startService   "serviceReady" on a later frame; never while the store is unavailable
//   purchase       bought: the item is owned, "purchaseSucceeded" {itemId, orderId}
//                  cancelled, failed, an unknown item: "purchaseFailed" {errorId, message}
//                  owned already: the item is owned (from an earlier run) and the purchase
//                  fails with ITEM_ALREADY_OWNED
//   loadInventory  "inventoryLoaded" {items: [{itemId, orderId}]}, or "inventoryFailed"
//   consume        "consumed" {itemId, orderId}, or "consumeFailed" when the item is not owned
//   loadItemDetails "itemDetailsLoaded" {items: [{itemId}]}, or "itemDetailsFailed"
#include <memory>
#include <string>
#include <vector>

#include "platform/native/StoreStandIn.h"

namespace platform {

class AndroidBilling : public StoreStandIn {
public:
    static constexpr const char* EXTENSION_ID = "com.tozzlemoor.native.AndroidBilling";
    static constexpr const char* RECORD_NAME = "android_billing";

    // Error ids of the billing service.
    static constexpr int USER_CANCELED = 1;
    static constexpr int BILLING_UNAVAILABLE = 3;
    static constexpr int ITEM_UNAVAILABLE = 4;
    static constexpr int ERROR = 6;
    static constexpr int ITEM_ALREADY_OWNED = 7;
    static constexpr int ITEM_NOT_OWNED = 8;

    // Events.
    static constexpr const char* SERVICE_READY = "serviceReady";
    static constexpr const char* PURCHASE_SUCCEEDED = "purchaseSucceeded";
    static constexpr const char* PURCHASE_FAILED = "purchaseFailed";
    static constexpr const char* INVENTORY_LOADED = "inventoryLoaded";
    static constexpr const char* INVENTORY_FAILED = "inventoryFailed";
    static constexpr const char* CONSUMED = "consumed";
    static constexpr const char* CONSUME_FAILED = "consumeFailed";
    static constexpr const char* ITEM_DETAILS_LOADED = "itemDetailsLoaded";
    static constexpr const char* ITEM_DETAILS_FAILED = "itemDetailsFailed";

    // The device's extension, made on first use.
    static std::shared_ptr<AndroidBilling> shared();
    static void reset();  // tests: the next use makes a fresh one (what is owned stays on disk)

    AndroidBilling();

    bool isSupported();
    void startService(const std::string& publicKey);
    bool isServiceRunning() const;
    void purchase(const std::string& itemId);
    void loadInventory();
    void consume(const std::string& itemId);
    void loadItemDetails(const std::vector<std::string>& itemIds);

    // Test control: an item left owned, as an earlier run would leave it.
    void addOwned(const std::string& itemId);

private:
    bool owns(const std::string& itemId) const;

    bool running_ = false;
};

}  // namespace platform
