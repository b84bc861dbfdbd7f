#include "game/Common/Popups/PopupsManager.h"

#include "game/Main.h"

namespace tozzle {

int PopupsManager::openPopupCount() { return Main::getInstance()->popupLayer()->numChildren(); }

void PopupsManager::killTopPopup() {
    auto& layer = Main::getInstance()->popupLayer();
    if (layer->numChildren() > 0) layer->removeChildAt(layer->numChildren() - 1, true);
}

void PopupsManager::killPopup() {
    auto& layer = Main::getInstance()->popupLayer();
    while (layer->numChildren() > 0) layer->removeChildAt(layer->numChildren() - 1, true);
}

}  // namespace tozzle
