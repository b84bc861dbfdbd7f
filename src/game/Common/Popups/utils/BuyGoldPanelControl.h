#pragma once
// The bar shop's row: the bars picture centred near the left end, the price right-aligned
// in 310 units before the buy button, labels 0.6 of the row high.
#include "game/Common/Popups/utils/BuyPackPanelControl.h"

namespace tozzle {

class BuyGoldPanelControl : public BuyPackPanelControl {
public:
    explicit BuyGoldPanelControl(int index);  // 0 to 4, top to bottom
};

}  // namespace tozzle
