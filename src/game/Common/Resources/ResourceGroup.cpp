/*
 * Defines the fixed asset groups and looks them up by the names of their constants. A group stores
 * a pointer to the function that produces its file list, not the list itself, so each data() call
 * asks for the entries afresh. The third constructor argument decides whether a load that does not
 * name the group may unload it.
 */
#include "game/Common/Resources/ResourceGroup.h"

#include "game/Common/Resources/RawAssetsCommon.h"
#include "game/Common/Resources/RawAssetsFont.h"
#include "game/Common/Resources/RawAssetsGamePlay.h"
#include "game/Common/Resources/RawAssetsLocales.h"
#include "game/Common/Resources/RawAssetsLogo.h"
#include "game/Common/Resources/RawAssetsMap.h"
#include "game/Common/Resources/RawAssetsMapPage0.h"
#include "game/Common/Resources/RawAssetsPopups.h"
#include "game/Common/Resources/RawAssetsSound.h"
#include "game/Common/Resources/RawAssetsSplash.h"
#include "game/Common/Resources/RawAssetsXML.h"

namespace tozzle {

// Constant-initialised, so other files' start-up code may use them.
constinit const ResourceGroup ResourceGroup::LOGO{"logo_resource", &RawAssetsLogo::entries, false};
// With no third argument autoUnLoad is true, so this group may go when a load leaves it out; the
// groups passing false stay until removed explicitly.
constinit const ResourceGroup ResourceGroup::SPLASH{"splash_resource", &RawAssetsSplash::entries};
constinit const ResourceGroup ResourceGroup::COMMON{"common_resource", &RawAssetsCommon::entries, false};
constinit const ResourceGroup ResourceGroup::POPUPS{"popups_resource", &RawAssetsPopups::entries};
constinit const ResourceGroup ResourceGroup::GAME_PLAY{"game_play_resource", &RawAssetsGamePlay::entries};
constinit const ResourceGroup ResourceGroup::MAP{"map_resource", &RawAssetsMap::entries};
constinit const ResourceGroup ResourceGroup::MAP_PAGE0{"map_page0", &RawAssetsMapPage0::entries};
constinit const ResourceGroup ResourceGroup::XMLS{"xmls", &RawAssetsXML::entries, false};
constinit const ResourceGroup ResourceGroup::FONT{"font", &RawAssetsFont::entries, false};
constinit const ResourceGroup ResourceGroup::SOUND{"sound", &RawAssetsSound::entries, false};
constinit const ResourceGroup ResourceGroup::LOCALES{"locales", &RawAssetsLocales::entries, false};

// Matches the constant's name, not the group's key: "LOGO" finds the group, while "logo_resource"
// gives nullptr.
const ResourceGroup* ResourceGroup::byName(const std::string& constantName) {
    struct Named {
        const char* name;
        const ResourceGroup* group;
    };
    // A new group needs a row here too, or byName cannot find it. The pointers refer to static
    // objects, so callers never free them.
    static const Named groups[] = {
        {"LOGO", &LOGO}, {"SPLASH", &SPLASH}, {"COMMON", &COMMON}, {"POPUPS", &POPUPS},
        {"GAME_PLAY", &GAME_PLAY}, {"MAP", &MAP}, {"MAP_PAGE0", &MAP_PAGE0}, {"XMLS", &XMLS},
        {"FONT", &FONT}, {"SOUND", &SOUND}, {"LOCALES", &LOCALES},
    };
    for (const Named& n : groups)
        if (constantName == n.name) return n.group;
    return nullptr;
}

}  // namespace tozzle
