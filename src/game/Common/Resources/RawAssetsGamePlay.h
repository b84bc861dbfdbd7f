#pragma once
// The files of one resource group: the board's and the level screen's atlases.
#include "game/Common/Resources/RawAssets.h"

namespace tozzle {

class RawAssetsGamePlay {
public:
    static RawAssets::List entries();
};

}  // namespace tozzle
