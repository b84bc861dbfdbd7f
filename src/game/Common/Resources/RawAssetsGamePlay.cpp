/*
 * Lists six atlases, which make twelve entries because each brings an image and a description.
 * Four stems lie in the game_play folder, the other two directly in assets.
 */
#include "game/Common/Resources/RawAssetsGamePlay.h"

namespace tozzle {

RawAssets::List RawAssetsGamePlay::entries() {
    RawAssets::List list;
    RawAssets::atlas(list, "game_play_0", "assets/game_play/game_play_0_");
    RawAssets::atlas(list, "group_0", "assets/game_play/group_0_");
    RawAssets::atlas(list, "group_1", "assets/game_play/group_1_");
    RawAssets::atlas(list, "group_2", "assets/game_play/group_2_");
    RawAssets::atlas(list, "gm_0", "assets/gm_0_");
    RawAssets::atlas(list, "gm_1", "assets/gm_1_");
    return list;
}

}  // namespace tozzle
