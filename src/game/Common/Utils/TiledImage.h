#pragma once
// A large picture drawn as square tiles of it, side by side from the container's origin.
// SDL's software renderer (headless runs, screenshots) can read past the atlas when it clips
// one picture this large; on a GPU the tiles join without a seam.
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Texture.h"

namespace tozzle {

class TiledImage {
public:
    static void addTiles(platform::DisplayObjectContainer& container, const platform::TexturePtr& texture, double tile);
};

}  // namespace tozzle
