#pragma once
// The coin shop's row: the coins picture at the row's left end, the price left-aligned in
// 130 units and followed by the bars icon, labels half the row high.
#include "game/Common/Popups/utils/BuyPackPanelControl.h"

namespace tozzle {

class BuyCoinsPanelControl : public BuyPackPanelControl {
public:
    explicit BuyCoinsPanelControl(int index);  // 0 to 4, top to bottom
};

}  // namespace tozzle
