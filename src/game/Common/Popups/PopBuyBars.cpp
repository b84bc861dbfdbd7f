/*
 * Fills the currency shop with the bar packs and hands a tapped pack to the device's store. The
 * outcome comes back as an event of the store, not through the purchase call.
 */
#include "game/Common/Popups/PopBuyBars.h"

#include <pugixml.hpp>

#include "game/Common/Popups/utils/BuyGoldPanelControl.h"
#include "game/Services/ProductService.h"
#include "game/Services/purchase/InAppPurchase.h"
#include "game/profiles/UserProfile.h"

namespace tozzle {

// The icon sits 8 design units below the label's top, and the crystal event makes the base read
// the crystal balance.
PopBuyBars::PopBuyBars()
    : PopBuyCurrency({"pop_PopBuyBars/title", "pop_PopBuyBars/lb_balance", "pop_PopBuyBars/lb_for", "pop/price_gold",
                      8, UserProfile::CHANGED_CRYSTALS,
                      {ProductService::PR_BARS_10, ProductService::PR_BARS_40, ProductService::PR_BARS_100,
                       ProductService::PR_BARS_250, ProductService::PR_BARS_550},
                      "crystals"}) {}

std::shared_ptr<BuyPackPanelControl> PopBuyBars::makeRow(int index) {
    return std::make_shared<BuyGoldPanelControl>(index);
}

void PopBuyBars::buy(BuyPackPanelControl& row) {
    // The base calls buy for visible rows, which have a product, so refProduct is set.
    const std::string prodId = row.refProduct->document_element().child_value("productId");
    const std::string storeId = ProductService::getProperty(row.refProduct, "store_id").value_or("");
    auto& store = InAppPurchase::getInstance();
    // Subscribed before the purchase starts, and once however often the player taps.
    if (!_waitingForStore) {
        _waitingForStore = true;
        // Removed with the shop's other listeners when it is disposed.
        listenTo(store, InAppPurchase::PURCHASE_SUCCESS, [this](platform::Event&) { closePopup(); });
    }
    store.purchase(prodId, storeId);
}

}  // namespace tozzle
