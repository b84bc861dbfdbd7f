/*
 * Lists two atlases as four entries; the first page's own files have a separate list.
 */
#include "game/Common/Resources/RawAssetsMap.h"

namespace tozzle {

RawAssets::List RawAssetsMap::entries() {
    RawAssets::List list;
    RawAssets::atlas(list, "map_com0", "assets/map_com0_");
    RawAssets::atlas(list, "mp_0", "assets/mp_0_");
    return list;
}

}  // namespace tozzle
