#pragma once
// The bar shop: five bar packs bought with real money through the device's store. A tap
// starts the store's purchase; the shop closes on the store's first PURCHASE_SUCCESS, which
// ProductService, listening from earlier, has credited by then. A cancelled or failed
// purchase leaves the shop open.
#include "game/Common/Popups/PopBuyCurrency.h"

namespace tozzle {

class PopBuyBars : public PopBuyCurrency {
public:
    PopBuyBars();

protected:
    std::shared_ptr<BuyPackPanelControl> makeRow(int index) override;
    // The currency code, a space and the amount ("USD 0.99").
    std::string priceText(const priceData& price) const override { return price.stringValue; }
    void buy(BuyPackPanelControl& row) override;

private:
    bool _waitingForStore = false;
};

}  // namespace tozzle
