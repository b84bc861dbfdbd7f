/*
 * Builds the sound list from literal names and two numbered families, 5 + 5 + 15 + 24 entries. No
 * path holds the resolution key, so the list is the same for every set.
 */
#include "game/Common/Resources/RawAssetsSound.h"

namespace tozzle {

RawAssets::List RawAssetsSound::entries() {
    RawAssets::List list;
    // Serves sounds whose entry name equals the file's stem: snd_win is "./sounds/snd_win.mp3".
    // The chain-step family differs by an underscore and calls file directly.
    auto sound = [&list](const std::string& name) { RawAssets::file(list, name, "sounds/" + name + ".mp3"); };
    for (const char* name : {"snd_map", "snd_gamefield", "snd_transition", "snd_click_v1", "snd_click_v2"}) sound(name);
    // Counts from 1, giving snd_goals_v1 to snd_goals_v5, while the next family counts from 0.
    for (int i = 1; i <= 5; ++i) sound("snd_goals_v" + std::to_string(i));
    // The chain-step family: entry "snd_el_selectN", file "snd_el_select_N.mp3".
    for (int i = 0; i <= 14; ++i)
        RawAssets::file(list, "snd_el_select" + std::to_string(i), "sounds/snd_el_select_" + std::to_string(i) + ".mp3");
    for (const char* name : {"snd_el_disappear", "snd_el_fall", "snd_match7", "snd_match10", "snd_match14",
                             "snd_boosterappear", "snd_boosterselect", "snd_lineexpl", "snd_bombexpl", "snd_colorexpl",
                             "snd_multipleexpl_v1", "snd_multipleexpl_v2", "snd_obstacle_v1", "snd_obstacle_v2",
                             "snd_obstacle_v3", "snd_loose", "snd_win", "snd_star", "snd_levelend", "snd_splashtime",
                             "snd_message", "snd_buybars", "snd_buycoins", "snd_buylives"})
        sound(name);
    return list;
}

}  // namespace tozzle
