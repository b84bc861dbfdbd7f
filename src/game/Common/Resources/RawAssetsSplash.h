#pragma once
// The files of one resource group: the splash menu's two atlases.
#include "game/Common/Resources/RawAssets.h"

namespace tozzle {

class RawAssetsSplash {
public:
    static RawAssets::List entries();
};

}  // namespace tozzle
