#pragma once
// The side bar beside the map and the level. For now only the call a won level makes on it;
// the side bar itself (its buttons, sliding and exit confirmation) comes with the menus.
#include "platform/display/Sprite.h"

namespace tozzle {

class SideBarControl : public platform::Sprite {
public:
    // Closes the bar; unforced, a bar that does not stand fully open is left as it is.
    virtual void closeBar(bool force = false);
};

}  // namespace tozzle
