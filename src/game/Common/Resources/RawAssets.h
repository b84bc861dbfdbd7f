#pragma once
// What every file list is made of: named entries, each the path of one shipped file relative
// to the bundle folder. Entries are built when asked for, so a path that holds the resolution
// key takes the key of AppConfig::resourceSize() in force at that moment.
#include <string>
#include <vector>

namespace tozzle {

class RawAssets {
public:
    struct Entry {
        std::string name;  // the asset's name in the asset manager
        std::string path;  // "./" and the path inside the bundle folder
    };
    using List = std::vector<Entry>;

    // The key of the resolution set in force ("SD").
    static std::string sizeKey();
    // An atlas: the image `name` at `stem` SZ ".png" and its description `name`"XML" at
    // `stem` SZ ".xml".
    static void atlas(List& list, const std::string& name, const std::string& stem);
    static void file(List& list, const std::string& name, const std::string& path);
};

}  // namespace tozzle
