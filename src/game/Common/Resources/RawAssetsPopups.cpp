/*
 * Lists four atlases as eight entries; the last one has a folder of its own, so its stem repeats
 * the folder's name.
 */
#include "game/Common/Resources/RawAssetsPopups.h"

namespace tozzle {

RawAssets::List RawAssetsPopups::entries() {
    RawAssets::List list;
    RawAssets::atlas(list, "pop_0", "assets/pop_0_");
    RawAssets::atlas(list, "pop_1", "assets/pop_1_");
    RawAssets::atlas(list, "pop_2", "assets/pop_2_");
    RawAssets::atlas(list, "popup_notification_0", "assets/popup_notification/popup_notification_0_");
    return list;
}

}  // namespace tozzle
