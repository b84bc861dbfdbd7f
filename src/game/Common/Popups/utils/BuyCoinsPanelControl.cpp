/*
 * Supplies the coin row's fixed Look; the base constructor builds the row.
 */
#include "game/Common/Popups/utils/BuyCoinsPanelControl.h"

namespace tozzle {

BuyCoinsPanelControl::BuyCoinsPanelControl(int index) : BuyPackPanelControl(index, {"pop/coins/", false, 130, false, true, 0.5}) {}

}  // namespace tozzle
