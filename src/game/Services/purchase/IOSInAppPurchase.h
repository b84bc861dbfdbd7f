#pragma once
// The iOS store behind InAppPurchaseInterface, over the iOS store extension with manual
// finishing of transactions. A bought transaction's receipt is sent to the store's
// verification service (production first; a sandbox receipt, status 21007, once more to
// the sandbox); only a receipt that passes is reported as bought, and its transaction is
// finished once the game has credited it. A transaction that does not pass, or is not
// credited, stays open and the store hands it over again at the next start. Cancelled and
// failed transactions are finished and reported at once.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Services/purchase/InAppPurchaseInterface.h"

namespace platform {
class IOSStore;
struct StoreEvent;
}  // namespace platform

namespace tozzle {

class IOSInAppPurchase : public InAppPurchaseInterface {
public:
    static constexpr const char* SINGLETON_ERROR = "IOSInAppPurchase is a singletone class";
    // Receipt statuses of the verification service.
    static constexpr int STATUS_OK = 0;
    static constexpr int STATUS_SANDBOX_RECEIPT = 21007;
    static constexpr int VERIFY_TIMEOUT_MS = 30000;
    static constexpr std::size_t MAX_REPLY_BYTES = 1 << 20;  // a longer reply is refused unread

    static IOSInAppPurchase& getInstance();
    static void reset();  // tests
    IOSInAppPurchase();
    ~IOSInAppPurchase() override;

    bool isSupported() override;
    bool isAvailable() override;
    bool purchase(const std::string& storeId) override;
    bool getProducts(const std::vector<std::string>& storeIds) override;
    void finishPurchase(const purchaseData& data) override;

private:
    // The verification body: {"receipt-data" : "<Base64 of the receipt>"}, written exactly so.
    static std::string receiptBody(const std::string& receipt);
    void onStoreEvent(const platform::StoreEvent& event);
    void verifyReceipt(const nlohmann::json& transaction, bool sandbox);
    void onVerified(const nlohmann::json& transaction, bool sandbox, const std::string& body);

    std::shared_ptr<platform::IOSStore> _extension;
    std::uint64_t _listener = 0;
    std::set<std::string> _checking;  // transactions whose receipt check is under way
    std::string _reporting;           // the transaction being reported as bought
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tozzle
