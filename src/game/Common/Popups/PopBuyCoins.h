#pragma once
// The coin shop: five coin packs sold for in-game currency through purchaseItem; a
// successful purchase closes the shop with its fade-out, a short balance opens the shop of
// the price's currency above it.
#include "game/Common/Popups/PopBuyCurrency.h"

namespace tozzle {

class PopBuyCoins : public PopBuyCurrency {
public:
    PopBuyCoins();

protected:
    std::shared_ptr<BuyPackPanelControl> makeRow(int index) override;
    std::string priceText(const priceData& price) const override { return price.amount; }
    void buy(BuyPackPanelControl& row) override;
};

}  // namespace tozzle
