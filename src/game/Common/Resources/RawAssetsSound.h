#pragma once
// The files of one resource group: every sound and piece of music, 49 in all.
#include "game/Common/Resources/RawAssets.h"

namespace tozzle {

class RawAssetsSound {
public:
    static RawAssets::List entries();
};

}  // namespace tozzle
