#include "game/Ui/map/SideBarControl.h"

namespace tozzle {

// Nothing slides yet: the bar has no open state of its own.
void SideBarControl::closeBar(bool) {}

}  // namespace tozzle
