/*
 * Makes a new image on each call, so a caller can place, scale and dispose of its own; callers
 * must check for null before using it.
 */
#include "game/Map/MapArt.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Resources/ResourceManager.h"

namespace tozzle {

platform::ImagePtr MapArt::image(const std::string& name) {
    auto texture = ResourceManager::am().getTexture(name);
    return texture ? std::make_shared<platform::Image>(texture) : nullptr;
}

double MapArt::scaled(double designUnits) { return AppConfig::resourceSize().scaleFactorMultiplier(designUnits); }

}  // namespace tozzle
