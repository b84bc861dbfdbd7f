#pragma once
// The one door to the device's store for bar packs bought with real money. init chooses
// the store adapter of the platform once; purchase and getProducts go to it, and every
// result the adapter reports is logged and raised as an InAppPurchaseEvent (a successful
// purchase carries purchaseData). Without an adapter every purchase answers
// SERVICE_UNAVAILABLE and false.
//
// A successful purchase stays open at the store until the listener that credits it calls
// finishPurchase, from inside the PURCHASE_SUCCESS dispatch; one left open is handed over
// again when the store next starts.
#include <any>
#include <string>
#include <vector>

#include "game/Services/purchase/InAppPurchaseEvent.h"
#include "game/Services/purchase/purchaseData.h"
#include "platform/display/EventDispatcher.h"

namespace tozzle {

class InAppPurchaseInterface;

class InAppPurchase : public platform::EventDispatcher {
public:
    static constexpr const char* SINGLETON_ERROR = "the instance class already exists";

    // Store platforms given to init.
    static constexpr const char* IOS = "IOS";
    static constexpr const char* ANDROID = "ANDROID";
    static constexpr const char* AMAZON = "AMAZON";

    // The event types of InAppPurchaseEvent.
    static constexpr const char* PROD_DETAILS_SUCCESS = InAppPurchaseEvent::PROD_DETAILS_SUCCESS;
    static constexpr const char* PROD_DETAILS_FAILED = InAppPurchaseEvent::PROD_DETAILS_FAILED;
    static constexpr const char* SERVICE_UNAVAILABLE = InAppPurchaseEvent::SERVICE_UNAVAILABLE;
    static constexpr const char* PURCHASE_SUCCESS = InAppPurchaseEvent::PURCHASE_SUCCESS;  // data: purchaseData
    static constexpr const char* PURCHASE_CANCELED = InAppPurchaseEvent::PURCHASE_CANCELED;
    static constexpr const char* PURCHASE_FAILED = InAppPurchaseEvent::PURCHASE_FAILED;

    static InAppPurchase& getInstance();
    static void reset();  // tests: also drops the three adapters
    // Throws SINGLETON_ERROR when one exists.
    InAppPurchase();

    const std::string& platform() const { return _platform; }
    // Chooses the adapter; ignored while one is chosen.
    void init(const std::string& platform);
    // True when the purchase was started.
    bool purchase(const std::string& prodId, const std::string& storeId);
    // True when the request was started.
    bool getProducts(const std::vector<std::string>& storeIds);
    // Closes a purchase at the store once it is credited (see above).
    void finishPurchase(const purchaseData& data);

private:
    bool adapterReady();
    void handle(const char* logText, const char* type, const std::any& payload);

    InAppPurchaseInterface* _adapter = nullptr;  // the adapter singleton chosen, or none
    std::string _platform;
};

}  // namespace tozzle
