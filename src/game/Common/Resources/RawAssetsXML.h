#pragma once
// The files of one resource group: the level files of every audience tag and the tutorials.
#include "game/Common/Resources/RawAssets.h"

namespace tozzle {

class RawAssetsXML {
public:
    static RawAssets::List entries();
};

}  // namespace tozzle
