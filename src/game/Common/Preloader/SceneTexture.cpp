/*
 * Wraps the asset manager's look-up so that a miss yields a new blank texture on each call instead
 * of null.
 */
#include "game/Common/Preloader/SceneTexture.h"

#include "game/Common/Resources/ResourceManager.h"
#include "platform/core/Bitmap.h"

namespace tozzle {

platform::TexturePtr SceneTexture::get(const std::string& name) {
    if (auto texture = ResourceManager::am().getTexture(name)) return texture;
    platform::Bitmap blank{1, 1, std::vector<std::uint8_t>(4, 0)};
    return platform::Texture::fromBitmap(blank);
}

}  // namespace tozzle
