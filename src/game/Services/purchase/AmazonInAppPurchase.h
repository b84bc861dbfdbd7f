#pragma once
// The Kindle store behind InAppPurchaseInterface, over the Kindle store extension. The
// store takes purchases once its extension has reported its service available. A bought
// item's receipt is reported fulfilled once the game has credited it, so one that is not
// credited is handed over again at the next start. The store tells no cancel apart from a
// failure, and an unknown item counts as a failed purchase.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Services/purchase/InAppPurchaseInterface.h"

namespace platform {
class KindleStore;
struct StoreEvent;
}  // namespace platform

namespace tozzle {

class AmazonInAppPurchase : public InAppPurchaseInterface {
public:
    static constexpr const char* SINGLETON_ERROR = "AmazonInAppPurchase is a singletone class";

    static AmazonInAppPurchase& getInstance();
    static void reset();  // tests
    AmazonInAppPurchase();
    ~AmazonInAppPurchase() override;

    bool isSupported() override;
    bool isAvailable() override;
    bool purchase(const std::string& storeId) override;
    bool getProducts(const std::vector<std::string>& storeIds) override;
    void finishPurchase(const purchaseData& data) override;

private:
    void onStoreEvent(const platform::StoreEvent& event);

    std::shared_ptr<platform::KindleStore> _extension;
    std::uint64_t _listener = 0;
    bool _serviceAvailable = false;
    nlohmann::json _reporting;  // the receipt being reported as bought
};

}  // namespace tozzle
