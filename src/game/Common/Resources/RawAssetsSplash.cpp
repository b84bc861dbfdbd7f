/*
 * Lists two atlases, four entries in all, with paths fixed when the list is built.
 */
#include "game/Common/Resources/RawAssetsSplash.h"

namespace tozzle {

RawAssets::List RawAssetsSplash::entries() {
    RawAssets::List list;
    RawAssets::atlas(list, "splash_0", "assets/splash_0_");
    RawAssets::atlas(list, "splash_1", "assets/splash_1_");
    return list;
}

}  // namespace tozzle
