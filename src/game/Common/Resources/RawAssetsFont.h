#pragma once
// The files of one resource group: the bitmap font, its image and its descriptor.
#include "game/Common/Resources/RawAssets.h"

namespace tozzle {

class RawAssetsFont {
public:
    static RawAssets::List entries();
};

}  // namespace tozzle
