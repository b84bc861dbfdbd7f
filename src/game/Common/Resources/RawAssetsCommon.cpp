/*
 * Builds a new list on each call, holding one image and its description.
 */
#include "game/Common/Resources/RawAssetsCommon.h"

namespace tozzle {

RawAssets::List RawAssetsCommon::entries() {
    RawAssets::List list;
    RawAssets::atlas(list, "com_0", "assets/com_0_");
    return list;
}

}  // namespace tozzle
