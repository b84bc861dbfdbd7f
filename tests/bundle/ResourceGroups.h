// The resource groups the bundle test loads, and the pictures that must sit in a given
// group. The files themselves come from the groups' own lists (ResourceGroup::data()).
#pragma once

#include <string>
#include <vector>

#include "game/Common/Resources/ResourceGroup.h"

namespace bundle_test {

using tozzle::ResourceGroup;

// Every group but XMLS, whose level and tutorial files are checked where they exist.
inline const std::vector<ResourceGroup>& shippedGroups() {
    static const std::vector<ResourceGroup> groups = {
        ResourceGroup::LOGO,      ResourceGroup::SPLASH, ResourceGroup::COMMON,    ResourceGroup::POPUPS,
        ResourceGroup::GAME_PLAY, ResourceGroup::MAP,    ResourceGroup::MAP_PAGE0, ResourceGroup::FONT,
        ResourceGroup::SOUND,     ResourceGroup::LOCALES};
    return groups;
}

// Pictures that screens ask for outside a level, or before the level's own group has
// loaded, and the group that must hold them for that to work.
struct PlacedTexture {
    std::string name;
    const ResourceGroup* group;
};

inline std::vector<PlacedTexture> placedTextures() {
    const ResourceGroup* popups = &ResourceGroup::POPUPS;
    const ResourceGroup* logo = &ResourceGroup::LOGO;
    std::vector<PlacedTexture> t = {
        // The level loading screen draws goal tiles while the level's group is loading.
        {"go_pannel_start", popups}, {"notification_bg_4", popups}, {"icons/points_icon", popups},
        {"icons/keys_icon", popups}, {"icons/garass_icon", popups}, {"icons/stone_icon", popups},
        {"icons/watering_can_icon", popups}, {"pop/pop_gr0", popups}, {"pop/cloud_left", popups},
        {"pop/cloud_right", popups},
        // The start-up screens, before anything else is loaded.
        {"logo/logo_game", logo}, {"logo/logo_vemmo", logo}, {"logo/logo_vemmo_bg", logo},
        {"logo/preloader_bg", logo}, {"logo/preloader_progress", logo},
        // The guest's avatar is shown on the map as well as in popups.
        {"pop/ldb/guest", popups},
        {"map/map_page", &ResourceGroup::MAP_PAGE0},
        {"splash/splah_bg", &ResourceGroup::SPLASH},
    };
    for (int d = 0; d <= 9; ++d) t.push_back({"com/num1/" + std::to_string(d), &ResourceGroup::COMMON});
    for (int g = 0; g <= 4; ++g) t.push_back({"pop/goal/g" + std::to_string(g), popups});
    return t;
}

}  // namespace bundle_test
