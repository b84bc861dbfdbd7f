/*
 * Lists one atlas, so two entries, both with the resolution key in their paths.
 */
#include "game/Common/Resources/RawAssetsLogo.h"

namespace tozzle {

RawAssets::List RawAssetsLogo::entries() {
    RawAssets::List list;
    RawAssets::atlas(list, "logo_0", "assets/logo_0_");
    return list;
}

}  // namespace tozzle
