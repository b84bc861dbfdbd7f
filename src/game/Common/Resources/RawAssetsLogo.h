#pragma once
// The files of one resource group: the logo screen's atlas.
#include "game/Common/Resources/RawAssets.h"

namespace tozzle {

class RawAssetsLogo {
public:
    static RawAssets::List entries();
};

}  // namespace tozzle
