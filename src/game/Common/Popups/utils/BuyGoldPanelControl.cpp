/*
 * Supplies the bar row's fixed Look for the base constructor.
 */
#include "game/Common/Popups/utils/BuyGoldPanelControl.h"

namespace tozzle {

BuyGoldPanelControl::BuyGoldPanelControl(int index) : BuyPackPanelControl(index, {"pop/golds/", true, 310, true, false, 0.6}) {}

}  // namespace tozzle
