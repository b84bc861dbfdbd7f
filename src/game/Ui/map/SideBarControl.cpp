#include "game/Ui/map/SideBarControl.h"

namespace tozzle {

// Nothing slides yet: the bar has no open state of its own.
void SideBarControl::closeBar(bool) {}

// Nothing to show yet: the bar has no confirmation and no pictures of its own.
void SideBarControl::openExitConfirmation() {}

void SideBarControl::updateLabelIcon() {}

}  // namespace tozzle
