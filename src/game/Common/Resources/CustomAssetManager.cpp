/*
 * Adds a warning to the platform's look-up; the null still reaches the caller, who must handle it.
 */
#include "game/Common/Resources/CustomAssetManager.h"

#include "game/Services/CrashReporting.h"

namespace tozzle {

platform::TexturePtr CustomAssetManager::getTexture(const std::string& name, bool report) const {
    platform::TexturePtr texture = platform::AssetManager::getTexture(name);
    if (!texture && report) CrashReporting::sendWarning(UNDEFINED_TEXTURE + name);
    return texture;
}

}  // namespace tozzle
