/*
 * Fills the currency shop with the coin packs and buys a tapped pack through ProductService for
 * the current profile. Success comes back through a callback, which closes the shop.
 */
#include "game/Common/Popups/PopBuyCoins.h"

#include <pugixml.hpp>

#include "game/Common/Popups/utils/BuyCoinsPanelControl.h"
#include "game/Services/DataService.h"
#include "game/Services/ProductService.h"
#include "game/profiles/UserProfile.h"

namespace tozzle {

// The negative drop centres the icon on the balance line, and the coin event makes the base read
// the coin balance.
PopBuyCoins::PopBuyCoins()
    : PopBuyCurrency({"pop_PopBuyCoins/title", "pop_PopBuyCoins/lb_balance", "pop_PopBuyCoins/lb_for", "pop/price_coin",
                      -1, UserProfile::CHANGED_COINS,
                      {ProductService::PR_COINS_1500, ProductService::PR_COINS_3000, ProductService::PR_COINS_10000,
                       ProductService::PR_COINS_25000, ProductService::PR_COINS_55000},
                      "coins"}) {}

std::shared_ptr<BuyPackPanelControl> PopBuyCoins::makeRow(int index) {
    return std::make_shared<BuyCoinsPanelControl>(index);
}

void PopBuyCoins::buy(BuyPackPanelControl& row) {
    // Rows without a product are hidden and take no taps, so refProduct is set.
    const std::string prodId = row.refProduct->document_element().child_value("productId");
    // The callback owns nothing: if the shop has gone before the purchase succeeds, it does
    // nothing.
    std::weak_ptr<DisplayObject> self = weak();
    ProductService::getInstance().purchaseItem(prodId, "", DataService::refProfile(),
                                               [self] {
                                                   if (auto shop = std::static_pointer_cast<PopBuyCoins>(self.lock()))
                                                       shop->closePopup();
                                               },
                                               purchaseInfo{"PopBuyCoins", std::nullopt});
}

}  // namespace tozzle
