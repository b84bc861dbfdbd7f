#pragma once
// What the store facade asks of a store adapter, and the six callbacks through which the
// adapter reports; the facade sets them. A payload is purchaseData for a success, the
// store's JSON for its answers and errors, and empty where there is none.
//
// A successful purchase stays open at the store until finishPurchase: the listener that
// credits it calls that from inside the success report, so a purchase that cannot be
// credited is left open and the store hands it over again at the next start.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "game/Services/purchase/purchaseData.h"

namespace tozzle {

class InAppPurchaseInterface {
public:
    using Callback = std::function<void(const std::any& payload)>;

    virtual ~InAppPurchaseInterface() = default;

    // The store's extension exists on this device.
    virtual bool isSupported() = 0;
    // The store can take a purchase now; when it cannot, onServiceUnavailable runs first.
    virtual bool isAvailable() = 0;
    // Starts buying a store item; false when the store is not available.
    virtual bool purchase(const std::string& storeId) = 0;
    // Asks the store for the items' details; false when the store is not available.
    virtual bool getProducts(const std::vector<std::string>& storeIds) = 0;
    // Closes the purchase being reported (consumed, finished, fulfilled) once it is credited.
    virtual void finishPurchase(const purchaseData& data) = 0;
    virtual void disposeListeners() {}

    Callback onProdDetailsSuccess;
    Callback onProdDetailsFailed;
    Callback onServiceUnavailable;
    Callback onPurchaseSuccess;
    Callback onPurchaseCanceled;
    Callback onPurchaseFailed;

protected:
    static void call(const Callback& callback, std::any payload = {}) {
        if (callback) callback(payload);
    }
    // Asks the store when it is available: purchase and getProducts answer so.
    bool askWhenAvailable(const std::function<void()>& ask) {
        if (!isAvailable()) return false;
        ask();
        return true;
    }
};

}  // namespace tozzle
