#pragma once
// The files of one resource group: the popups' and dialogs' atlases.
#include "game/Common/Resources/RawAssets.h"

namespace tozzle {

class RawAssetsPopups {
public:
    static RawAssets::List entries();
};

}  // namespace tozzle
