/*
 * Drives Android purchases from the list of owned items rather than from the purchase event
 * itself. Service start, a successful purchase and an "already owned" error all lead to
 * loadInventory, and its answer reaches onOwnedItems, which reports each item not yet credited.
 * The game credits an item by calling finishPurchase inside onPurchaseSuccess, while _reporting
 * still holds it; that records the order in _credited and consumes the item. The record keeps a
 * later listing from crediting the same order twice.
 */
#include "game/Services/purchase/AndroidInAppPurchase.h"

#include "game/Common/Utils/Singleton.h"
#include "game/com/Log.h"
#include "game/profiles/JsonValues.h"
#include "platform/native/AndroidBilling.h"

namespace tozzle {


AndroidInAppPurchase& AndroidInAppPurchase::getInstance() { return Singleton<AndroidInAppPurchase>::instance(); }

void AndroidInAppPurchase::reset() { Singleton<AndroidInAppPurchase>::reset(); }

AndroidInAppPurchase::AndroidInAppPurchase() : _extension(platform::AndroidBilling::shared()) {
    Singleton<AndroidInAppPurchase>::claim();
    if (_extension->isSupported())
        _listener = _extension->addEventListener([this](const platform::StoreEvent& e) { onStoreEvent(e); });
}

AndroidInAppPurchase::~AndroidInAppPurchase() {
    if (_listener) _extension->removeEventListener(_listener);
}

bool AndroidInAppPurchase::isSupported() { return _extension->isSupported(); }

bool AndroidInAppPurchase::isAvailable() {
    if (_extension->isSupported() && _extension->isServiceRunning()) return true;
    call(onServiceUnavailable);
    return false;
}

bool AndroidInAppPurchase::purchase(const std::string& storeId) {
    return askWhenAvailable([&] { _extension->purchase(storeId); });
}

bool AndroidInAppPurchase::getProducts(const std::vector<std::string>& storeIds) {
    return askWhenAvailable([&] { _extension->loadItemDetails(storeIds); });
}

// True means the extension is supported, not that the service is ready: readiness comes later as
// SERVICE_READY, which loads the inventory.
bool AndroidInAppPurchase::startService(const std::string& publicKey) {
    if (!_extension->isSupported()) {
        call(onServiceUnavailable);
        return false;
    }
    if (!_extension->isServiceRunning()) _extension->startService(publicKey);
    return true;
}

void AndroidInAppPurchase::loadInventory() { _extension->loadInventory(); }

void AndroidInAppPurchase::finishPurchase(const purchaseData& data) {
    const std::string order = JsonValues::text(_reporting, "orderId").value_or("");
    // Matches only during the onPurchaseSuccess call for this very item. An item without an order
    // id is refused too, since _credited could not tell it from others.
    if (order.empty() || data.prodId != JsonValues::text(_reporting, "itemId").value_or("")) {
        Log::warning(Log::DEFAULT, "Android purchase: no bought item ", data.prodId, " is being reported");
        return;
    }
    // Recorded before consuming, so that a listing or a CONSUMED event that follows at once
    // already finds the order.
    _credited[order] = true;
    _extension->consume(data.prodId);
}

void AndroidInAppPurchase::onStoreEvent(const platform::StoreEvent& event) {
    using B = platform::AndroidBilling;
    if (event.type == B::SERVICE_READY) {
        Log::info(Log::DEFAULT, "Android purchase service ready");
        loadInventory();
    } else if (event.type == B::PURCHASE_SUCCEEDED) {
        // The event's own data is not used: the purchase is reported from the listing, the same
        // way as an item left over from an earlier run.
        loadInventory();
    } else if (event.type == B::INVENTORY_LOADED) {
        onOwnedItems(event.data.is_object() ? event.data.value("items", nlohmann::json::array()) : nlohmann::json());
    } else if (event.type == B::CONSUMED) {
        Log::warningJSON(Log::DEFAULT, event.data);
        // The order is settled and leaves the record. An event without an order id removes
        // nothing, because finishPurchase never records an empty one.
        _credited.erase(JsonValues::text(event.data, "orderId").value_or(""));
    } else if (event.type == B::PURCHASE_FAILED) {
        onError(event.data);
    } else if (event.type == B::INVENTORY_FAILED || event.type == B::CONSUME_FAILED) {
        Log::warningJSON(Log::DEFAULT, event.data);
        // A consumption that failed is tried again at the next listing, without crediting anew.
        if (event.type == B::CONSUME_FAILED)
            for (auto& entry : _credited) entry.second = false;
        // Comes after the flags are cleared, since onError may ask for a new listing, which must
        // already see the consumptions as owed.
        onError(event.data);
    } else if (event.type == B::ITEM_DETAILS_LOADED) {
        call(onProdDetailsSuccess, event.data);
    } else if (event.type == B::ITEM_DETAILS_FAILED) {
        call(onProdDetailsFailed, event.data);
    }
}

// Example: order "A1" is listed and unknown, so it is reported; finishPurchase sets
// _credited["A1"] to true and consumes it. Listed again before CONSUMED arrives, it is skipped.
// After CONSUME_FAILED the flag is false, so the next listing consumes it again without a report.
// An item the game did not credit has no entry and is reported at each listing.
void AndroidInAppPurchase::onOwnedItems(const nlohmann::json& items) {
    if (!items.is_array()) return;
    for (const auto& item : items) {
        Log::warningJSON(Log::DEFAULT, item);
        const std::string itemId = JsonValues::text(item, "itemId").value_or("");
        const std::string order = JsonValues::text(item, "orderId").value_or("");
        if (itemId.empty()) continue;
        if (auto it = _credited.find(order); it != _credited.end()) {
            // Credited already: only its consumption is still owed.
            if (!it->second) {
                it->second = true;
                _extension->consume(itemId);
            }
            continue;
        }
        _reporting = item;
        call(onPurchaseSuccess, purchaseData{itemId, "", ""});
        _reporting = nullptr;
    }
}

// An item owned already is not passed on as a failure: the listing reports it as bought or resumes
// its consumption. An error without an errorId counts as the general ERROR.
void AndroidInAppPurchase::onError(const nlohmann::json& error) {
    const long long id = JsonValues::integer(error, "errorId").value_or(platform::AndroidBilling::ERROR);
    if (id == platform::AndroidBilling::ITEM_ALREADY_OWNED)
        loadInventory();
    else if (id == platform::AndroidBilling::USER_CANCELED)
        call(onPurchaseCanceled, error);
    else
        call(onPurchaseFailed, error);
}

}  // namespace tozzle
