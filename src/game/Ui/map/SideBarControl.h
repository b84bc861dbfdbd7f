#pragma once
// The side bar beside the map and the level. For now only the calls the board and the scene
// flow make on it; the side bar itself (its tab, buttons, sliding and exit confirmation)
// comes with the menus.
#include "platform/display/Sprite.h"

namespace tozzle {

class SideBarControl : public platform::Sprite {
public:
    // Closes the bar; unforced, a bar that does not stand fully open is left as it is.
    virtual void closeBar(bool force = false);
    // The quit-level confirmation, asked for by the back key while a level runs.
    virtual void openExitConfirmation();
    // The scene has changed: the tab and borders take the scene's pictures.
    virtual void updateLabelIcon();
};

}  // namespace tozzle
