#pragma once
// The files of one resource group: the first map page: its atlas and its layout.
#include "game/Common/Resources/RawAssets.h"

namespace tozzle {

class RawAssetsMapPage0 {
public:
    static RawAssets::List entries();
};

}  // namespace tozzle
