#pragma once
// The textures of the scene flow's screens (loading screens, splash menu, notices). A name
// the asset manager does not hold is reported there as a warning; here it becomes an empty
// texture of one transparent pixel, so a group whose files failed or whose load timed out
// leaves a gap on the screen instead of stopping the flow.
#include <string>

#include "platform/display/Texture.h"

namespace tozzle {

class SceneTexture {
public:
    static platform::TexturePtr get(const std::string& name);
};

}  // namespace tozzle
