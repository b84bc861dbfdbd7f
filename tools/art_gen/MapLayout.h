// Where the world map's level buttons and location locks stand on the map page, in
// page pixels of the SD set. The map page picture is drawn around these places (the
// path, the location lands, the river crossings under the locks). When the bundle
// already holds the map page configuration, its places are used; otherwise the
// built-in layout is used and the configuration file is written from it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace art {

struct MapLevel {
    int lv = 0;
    int x = 0, y = 0;    // button centre
    int px = 0, py = 0;  // avatar group
    std::string pexp = "right";
};

struct MapLock {
    int id = 0;
    int x = 0, y = 0;    // top-left corner of the lock picture
    int slots[3][2] = {};
};

struct MapLayout {
    static constexpr int kPageWidth = 1500;
    static constexpr int kPageHeight = 1350;

    std::vector<MapLevel> levels;  // in level order
    std::vector<MapLock> locks;

    static MapLayout builtIn();
    // Reads the map page configuration; false when it is missing or unreadable.
    static bool read(const std::filesystem::path& file, MapLayout& out);
    bool write(const std::filesystem::path& file) const;
};

}  // namespace art
