// The files of the game's resource groups, as the asset manager will load them: one
// row per file, with the group that loads it, the asset's entry name and its path in
// the bundle. The bundle tests read this table; it is the one list of shipped files.
// The level and tutorial files of the XML group are left to the level-file tests.
#pragma once

#include <string>
#include <vector>

namespace bundle_test {

enum class Kind { AtlasImage, AtlasMap, FontImage, FontDescriptor, Sound, Locale, Xml };

struct GroupFile {
    std::string group;  // the group's key
    std::string entry;  // the asset's name
    std::string path;   // relative to the bundle
    Kind kind;
};

inline std::vector<GroupFile> resourceGroupFiles() {
    std::vector<GroupFile> files;
    auto atlas = [&](const std::string& group, const std::string& name, const std::string& folder) {
        files.push_back({group, name, folder + name + "_SD.png", Kind::AtlasImage});
        files.push_back({group, name + "XML", folder + name + "_SD.xml", Kind::AtlasMap});
    };
    atlas("logo_resource", "logo_0", "assets/");
    atlas("splash_resource", "splash_0", "assets/");
    atlas("splash_resource", "splash_1", "assets/");
    atlas("common_resource", "com_0", "assets/");
    for (const char* n : {"pop_0", "pop_1", "pop_2"}) atlas("popups_resource", n, "assets/");
    atlas("popups_resource", "popup_notification_0", "assets/popup_notification/");
    for (const char* n : {"game_play_0", "group_0", "group_1", "group_2"}) atlas("game_play_resource", n, "assets/game_play/");
    for (const char* n : {"gm_0", "gm_1"}) atlas("game_play_resource", n, "assets/");
    atlas("map_resource", "map_com0", "assets/");
    atlas("map_resource", "mp_0", "assets/");
    atlas("map_page0", "map_page0", "assets/");
    files.push_back({"map_page0", "map_config_XML", "assets/map_page0_config_SD.xml", Kind::Xml});

    files.push_back({"font", "tozzle_font", "fonts/tozzle_font.png", Kind::FontImage});
    files.push_back({"font", "tozzle_fontFNT", "fonts/tozzle_font.fnt", Kind::FontDescriptor});

    const std::vector<std::string> sounds = {
        "snd_map", "snd_gamefield", "snd_transition", "snd_click_v1", "snd_click_v2", "snd_goals_v1", "snd_goals_v2",
        "snd_goals_v3", "snd_goals_v4", "snd_goals_v5", "snd_el_disappear", "snd_el_fall", "snd_match7", "snd_match10",
        "snd_match14", "snd_boosterappear", "snd_boosterselect", "snd_lineexpl", "snd_bombexpl", "snd_colorexpl",
        "snd_multipleexpl_v1", "snd_multipleexpl_v2", "snd_obstacle_v1", "snd_obstacle_v2", "snd_obstacle_v3",
        "snd_loose", "snd_win", "snd_star", "snd_levelend", "snd_splashtime", "snd_message", "snd_buybars",
        "snd_buycoins", "snd_buylives"};
    for (const auto& s : sounds) files.push_back({"sound", s, "sounds/" + s + ".mp3", Kind::Sound});
    // The chain-step family: entry snd_el_selectN, file snd_el_select_N.mp3.
    for (int i = 0; i <= 14; ++i)
        files.push_back({"sound", "snd_el_select" + std::to_string(i), "sounds/snd_el_select_" + std::to_string(i) + ".mp3", Kind::Sound});

    const std::pair<const char*, const char*> locales[] = {
        {"cs", "cs_CZ"}, {"da", "da_DK"}, {"de", "de_DE"}, {"en", "en_US"}, {"es", "es_ES"}, {"fi", "fi_FI"},
        {"fr", "fr_FR"}, {"it", "it_IT"}, {"nb", "nb_NO"}, {"nl", "nl_NL"}, {"nn", "nn_NO"}, {"pl", "pl_PL"},
        {"pt", "pt_BR"}, {"ro", "ro_RO"}, {"ru", "ru_RU"}, {"sv", "sv_FI"}, {"tr", "tr_TR"}};
    for (const auto& [code, folder] : locales)
        files.push_back({"locales", std::string(code) + "_locale", std::string("locales/") + folder + "/resources.properties", Kind::Locale});
    return files;
}

// Pictures that screens ask for outside a level, or before the level's own group has
// loaded, and the group that must hold them for that to work.
struct PlacedTexture {
    std::string name;
    std::string group;
};

inline std::vector<PlacedTexture> placedTextures() {
    std::vector<PlacedTexture> t = {
        // The level loading screen draws goal tiles while the level's group is loading.
        {"go_pannel_start", "popups_resource"}, {"notification_bg_4", "popups_resource"},
        {"icons/points_icon", "popups_resource"}, {"icons/keys_icon", "popups_resource"},
        {"icons/garass_icon", "popups_resource"}, {"icons/stone_icon", "popups_resource"},
        {"icons/watering_can_icon", "popups_resource"}, {"pop/pop_gr0", "popups_resource"},
        {"pop/cloud_left", "popups_resource"}, {"pop/cloud_right", "popups_resource"},
        // The start-up screens, before anything else is loaded.
        {"logo/logo_game", "logo_resource"}, {"logo/logo_vemmo", "logo_resource"}, {"logo/logo_vemmo_bg", "logo_resource"},
        {"logo/preloader_bg", "logo_resource"}, {"logo/preloader_progress", "logo_resource"},
        // The guest's avatar is shown on the map as well as in popups.
        {"pop/ldb/guest", "popups_resource"},
        {"map/map_page", "map_page0"},
        {"splash/splah_bg", "splash_resource"},
    };
    for (int d = 0; d <= 9; ++d) t.push_back({"com/num1/" + std::to_string(d), "common_resource"});
    for (int g = 0; g <= 4; ++g) t.push_back({"pop/goal/g" + std::to_string(g), "popups_resource"});
    return t;
}

}  // namespace bundle_test
