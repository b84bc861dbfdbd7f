#pragma once
// The files of one resource group: the world map's shared atlases.
#include "game/Common/Resources/RawAssets.h"

namespace tozzle {

class RawAssetsMap {
public:
    static RawAssets::List entries();
};

}  // namespace tozzle
