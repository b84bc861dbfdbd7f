/*
 * Lists an atlas and one layout file, both chosen by the resolution key.
 */
#include "game/Common/Resources/RawAssetsMapPage0.h"

namespace tozzle {

RawAssets::List RawAssetsMapPage0::entries() {
    RawAssets::List list;
    RawAssets::atlas(list, "map_page0", "assets/map_page0_");
    // The key is written in here because file, unlike atlas, adds none.
    RawAssets::file(list, "map_config_XML", "assets/map_page0_config_" + RawAssets::sizeKey() + ".xml");
    return list;
}

}  // namespace tozzle
