#pragma once
// The product catalogue and the purchases made from it.
//
// The catalogue lists every product the game sells with its default price (in coins, bars
// or a store currency), its discounted prices and its properties. The scene flow loads it
// at each login from the game server for the player (syncProducts), keeps the reply in
// that player's record "product_list_" + id, and falls back to the stored copy, else to the
// copy shipped in the bundle (loadLocalProducts). Screens look products, prices and
// properties up through the static calls.
//
// purchaseItem sells a product for coins or bars: it checks the balance, queues the
// purchase for the game server, takes the price, credits the product and reports the
// spending; with too little of the currency it opens the coin or bar shop instead.
// initPurchase (once per run, at the end of a login) starts the device store's purchases
// and credits every bar pack the store reports as bought, then has the store finish it; one
// that cannot be credited (unknown pack, no player, a receipt naming another item) is left
// open with a warning report, and the store hands it over again at the next start.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/Services/purchase/priceData.h"
#include "game/Services/purchase/purchaseData.h"
#include "game/Services/purchase/purchaseInfo.h"
#include "platform/display/EventDispatcher.h"

namespace pugi {
class xml_document;
}

namespace tozzle {

class ServerReply;
class UserProfile;

class ProductService : public platform::EventDispatcher {
public:
    // Product ids.
    static constexpr const char* BST_CROSSBLASTER = "bst_crossblaster";
    static constexpr const char* BST_COLORBOMB = "bst_colorbomb";
    static constexpr const char* BST_HAMMER = "bst_hammer";
    static constexpr const char* BST_TRACTOR = "bst_tractor";
    static constexpr const char* BST_5MOVES = "bst_5moves";
    static constexpr const char* PR_BARS_10 = "bars_10";
    static constexpr const char* PR_BARS_40 = "bars_40";
    static constexpr const char* PR_BARS_100 = "bars_100";
    static constexpr const char* PR_BARS_250 = "bars_250";
    static constexpr const char* PR_BARS_550 = "bars_550";
    static constexpr const char* PR_COINS_1500 = "coins_1500";
    static constexpr const char* PR_COINS_3000 = "coins_3000";
    static constexpr const char* PR_COINS_10000 = "coins_10000";
    static constexpr const char* PR_COINS_25000 = "coins_25000";
    static constexpr const char* PR_COINS_55000 = "coins_55000";
    static constexpr const char* PR_MOVES_5 = "pr_moves_5";         // the buyer adds the moves
    static constexpr const char* PR_LIVES_REFILL = "lives_refill";
    static constexpr const char* PR_UNLOCK_LOCATION = "unlock_location";

    // Discount ids.
    static constexpr const char* DS_BEGIN_LEVEL = "begin_level";
    static constexpr const char* DS_UNLOCK_LOCATION_FRIEND_1 = "unlock_location_friend_1";
    static constexpr const char* DS_UNLOCK_LOCATION_FRIEND_2 = "unlock_location_friend_2";
    static constexpr const char* DS_UNLOCK_LOCATION_FRIEND_3 = "unlock_location_friend_3";

    // Currencies.
    static constexpr const char* CR_COINS = "coins";
    static constexpr const char* CR_CRYSTALS = "crystals";  // the bars

    // Events on the service itself; data NotEnoughData. The service opens the matching shop.
    static constexpr const char* NOT_ENOUGH_COINS = "not_enough_coins";
    static constexpr const char* NOT_ENOUGH_CRYSTAL = "not_enough_crystals";

    static constexpr const char* INIT_PURCHASE_REQUIRED = "initPurchase required";
    // The catalogue shipped with the application, inside the bundle folder.
    static constexpr const char* EMBEDDED_CATALOGUE = "xmls/products.xml";

    struct NotEnoughData {
        long long price = 0;  // the price as a whole number
        std::string type;     // CR_COINS or CR_CRYSTALS
    };

    // A product: a document holding a copy of one catalogue entry as its element; the
    // caller's own, so changing it changes nothing in the catalogue.
    using ProductXml = std::shared_ptr<pugi::xml_document>;
    using SyncCallback = std::function<void(bool)>;

    static ProductService& getInstance();
    static void reset();  // tests
    // Fails with "Singleton class, use getInstance()!" when one exists.
    ProductService();
    ~ProductService() override;

    // ---- catalogue ---------------------------------------------------------------------------
    // A copy of the first product with that "productId"; none without a catalogue or a match.
    static ProductXml getProducts(const std::string& prodId);
    // A copy of the first product whose "store_id" property is storeId; none otherwise.
    static ProductXml getProductByStoreId(const std::string& storeId);
    // The product's default price, or with discId its discount's amount; none without a
    // product, without a default price, without that discount, or with a price that cannot
    // be read. Never throws.
    static std::optional<priceData> getPrice(const ProductXml& product, const std::string& discId = "");
    // The text of the product's first property of that name: none without a product, ""
    // when it has no such property.
    static std::optional<std::string> getProperty(const ProductXml& product, const std::string& name);
    // The same read as a whole number: 0 for none, "" or a text that is no number.
    static int getPropertyInt(const ProductXml& product, const std::string& name);

    // Loads the player's catalogue from the game server; reports to the callback slot.
    void syncProducts(const std::string& uuid, const nlohmann::json& currency = nullptr,
                      SyncCallback onSyncCallback = {});
    // The player's stored catalogue, else the embedded one. Synchronous.
    void loadLocalProducts(const std::string& uuid);
    bool hasCatalogue() const { return catalogue_ != nullptr; }

    // ---- purchases ---------------------------------------------------------------------------
    // Throws INIT_PURCHASE_REQUIRED before initPurchase. profile: the current one when none.
    void purchaseItem(const std::string& prodId, const std::string& discId = "",
                      std::shared_ptr<UserProfile> profile = nullptr, std::function<void()> onDone = {},
                      const std::optional<purchaseInfo>& info = std::nullopt);
    // Once per run; later calls return at once.
    void initPurchase();
    bool purchaseInitialized() const { return purchaseInitialized_; }

private:
    void onSyncReply(const std::string& uuid, const ServerReply& reply);
    void reportSync(bool success);
    // Credits a product to the profile (the current one when none).
    void purchaseProcessing(const std::string& prodId, const std::string& discId,
                            std::shared_ptr<UserProfile> profile = nullptr);
    void onStorePurchase(const purchaseData& data);
    void onNotEnough(const NotEnoughData& data);

    std::shared_ptr<pugi::xml_document> catalogue_;
    SyncCallback syncCallback_;
    bool purchaseInitialized_ = false;
    platform::Subscriptions storeListeners_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // server replies after reset() find it gone
};

}  // namespace tozzle
