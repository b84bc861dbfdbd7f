#pragma once
// The files of one resource group: the atlas every screen shares.
#include "game/Common/Resources/RawAssets.h"

namespace tozzle {

class RawAssetsCommon {
public:
    static RawAssets::List entries();
};

}  // namespace tozzle
