/*
 * Turns the Kindle store extension's events into the callbacks of InAppPurchaseInterface and
 * passes the game's requests on to the extension. isAvailable answers false until the extension
 * has reported its service available. A bought item is held in _reporting just while
 * onPurchaseSuccess runs, so finishPurchase has to be called from inside that callback to find the
 * receipt to fulfil.
 */
#include "game/Services/purchase/AmazonInAppPurchase.h"

#include <stdexcept>

#include "game/Common/Utils/Singleton.h"
#include "game/com/Log.h"
#include "game/profiles/JsonValues.h"
#include "platform/native/KindleStore.h"

namespace tozzle {


AmazonInAppPurchase& AmazonInAppPurchase::getInstance() { return Singleton<AmazonInAppPurchase>::instance(); }

void AmazonInAppPurchase::reset() { Singleton<AmazonInAppPurchase>::reset(); }

AmazonInAppPurchase::AmazonInAppPurchase() : _extension(platform::KindleStore::shared()) {
    if (Singleton<AmazonInAppPurchase>::exists()) throw std::logic_error(SINGLETON_ERROR);
    Singleton<AmazonInAppPurchase>::claim();
    if (_extension->isSupported())
        _listener = _extension->addEventListener([this](const platform::StoreEvent& e) { onStoreEvent(e); });
}

AmazonInAppPurchase::~AmazonInAppPurchase() {
    if (_listener) _extension->removeEventListener(_listener);
}

bool AmazonInAppPurchase::isSupported() { return _extension->isSupported(); }

// Support alone is not enough: SERVICE_AVAILABLE must have arrived too. A negative answer also
// calls onServiceUnavailable, so this is not a silent query.
bool AmazonInAppPurchase::isAvailable() {
    if (_extension->isSupported() && _serviceAvailable) return true;
    call(onServiceUnavailable);
    return false;
}

bool AmazonInAppPurchase::purchase(const std::string& storeId) {
    // The lambda holds storeId by reference, so it must run before this method returns.
    return askWhenAvailable([&] { _extension->purchase(storeId); });
}

bool AmazonInAppPurchase::getProducts(const std::vector<std::string>& storeIds) {
    return askWhenAvailable([&] { _extension->getItemData(storeIds); });
}

void AmazonInAppPurchase::finishPurchase(const purchaseData& data) {
    const std::string receipt = JsonValues::text(_reporting, "receiptId").value_or("");
    // The sku has to match as well, so that a call for another item cannot fulfil this receipt.
    if (receipt.empty() || data.prodId != JsonValues::text(_reporting, "sku").value_or("")) {
        Log::warning(Log::DEFAULT, "Kindle purchase: no bought item ", data.prodId, " is being reported");
        return;
    }
    _extension->notifyFulfillment(receipt);
}

void AmazonInAppPurchase::onStoreEvent(const platform::StoreEvent& event) {
    using K = platform::KindleStore;
    if (event.type == K::SERVICE_AVAILABLE) {
        _serviceAvailable = true;
    } else if (event.type == K::PURCHASE_SUCCEEDED) {
        const std::string sku = JsonValues::text(event.data, "sku").value_or("");
        if (sku.empty()) return;
        // Set before the callback, because finishPurchase reads the receipt id and sku from here
        // while the callback is still running.
        _reporting = event.data;
        call(onPurchaseSuccess, purchaseData{sku, "", ""});
        _reporting = nullptr;
    } else if (event.type == K::PURCHASE_FAILED || event.type == K::PURCHASE_INVALID_SKU) {
        call(onPurchaseFailed, event.data);
    } else if (event.type == K::ITEM_DATA_LOADED) {
        call(onProdDetailsSuccess, event.data);
    } else if (event.type == K::ITEM_DATA_FAILED) {
        call(onProdDetailsFailed, event.data);
    }
}

}  // namespace tozzle
