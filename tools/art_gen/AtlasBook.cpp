/*
 * Owns one Atlas for each row of a fixed table and hands them out by name for drawing. The map
 * serves the lookup, while _order keeps the table's sequence, which all() and write() follow.
 * Drawing has to be finished before write, since an atlas without a picture is reported as an
 * error.
 */
#include "AtlasBook.h"

#include <stdexcept>

namespace art {

AtlasBook::AtlasBook() {
    struct Def {
        const char* name;
        const char* folder;
        bool opaque;
    };
    const Def defs[] = {
        {"logo_0", "assets/", false},          // LOGO group
        {"splash_0", "assets/", false},        // SPLASH group
        {"splash_1", "assets/", false},
        {"com_0", "assets/", false},           // COMMON group
        {"pop_0", "assets/", false},           // POPUPS group
        {"pop_1", "assets/", false},
        {"pop_2", "assets/", false},
        {"popup_notification_0", "assets/popup_notification/", false},
        {"game_play_0", "assets/game_play/", false},  // GAME_PLAY group
        {"group_0", "assets/game_play/", false},
        {"group_1", "assets/game_play/", false},
        {"group_2", "assets/game_play/", false},
        {"gm_0", "assets/", false},
        {"gm_1", "assets/", false},
        {"map_com0", "assets/", false},        // MAP group
        {"mp_0", "assets/", false},
        {"map_page0", "assets/", true},        // MAP_PAGE0 group
    };
    for (const auto& d : defs) {
        _atlases[d.name] = std::make_unique<Atlas>(d.name, d.folder, d.opaque);
        _order.push_back(d.name);
    }
}

Atlas& AtlasBook::operator[](const std::string& name) {
    auto it = _atlases.find(name);
    // An unknown name throws instead of making a new atlas, so a misspelt name shows up at once.
    if (it == _atlases.end()) throw std::runtime_error("no atlas " + name);
    return *it->second;
}

std::vector<const Atlas*> AtlasBook::all() const {
    std::vector<const Atlas*> out;
    for (const auto& n : _order) out.push_back(_atlases.at(n).get());
    return out;
}

std::string AtlasBook::write(const std::filesystem::path& bundle) const {
    for (const auto& n : _order) {
        const auto error = _atlases.at(n)->write(bundle);
        // The first failure ends the run through the atlases; files written before it stay on
        // disk.
        if (!error.empty()) return error;
    }
    return "";
}

}  // namespace art
