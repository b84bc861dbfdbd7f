#pragma once
// The Android store behind InAppPurchaseInterface, over the billing extension. The billing
// service is started with the application's public key; when it is ready, after each
// purchase and after buying an item owned already, the owned items are listed and each is
// reported as bought. An item is consumed once the game has credited it, so one that is
// not credited stays owned and is reported again at the next start of the service.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Services/purchase/InAppPurchaseInterface.h"

namespace platform {
class AndroidBilling;
struct StoreEvent;
}  // namespace platform

namespace tozzle {

class AndroidInAppPurchase : public InAppPurchaseInterface {
public:
    static AndroidInAppPurchase& getInstance();
    static void reset();  // tests
    AndroidInAppPurchase();
    ~AndroidInAppPurchase() override;

    bool isSupported() override;
    bool isAvailable() override;
    bool purchase(const std::string& storeId) override;
    bool getProducts(const std::vector<std::string>& storeIds) override;
    void finishPurchase(const purchaseData& data) override;

    // Starts the billing service unless it runs; false (and onServiceUnavailable) when the
    // extension is not supported.
    bool startService(const std::string& publicKey);
    void loadInventory();

private:
    void onStoreEvent(const platform::StoreEvent& event);
    void onOwnedItems(const nlohmann::json& items);
    void onError(const nlohmann::json& error);

    std::shared_ptr<platform::AndroidBilling> _extension;
    std::uint64_t _listener = 0;
    nlohmann::json _reporting;  // the owned item being reported as bought
    // Orders credited and not yet consumed: true while the consumption is under way.
    std::map<std::string, bool> _credited;
};

}  // namespace tozzle
