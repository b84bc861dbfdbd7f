#pragma once
// A named list of asset files that a scene loads together, and whether a later load that
// does not name it may unload it. The eleven groups are fixed; groups compare by key.
#include <string>
#include <string_view>

#include "game/Common/Resources/RawAssets.h"

namespace tozzle {

class ResourceGroup {
public:
    static const ResourceGroup LOGO;
    static const ResourceGroup SPLASH;
    static const ResourceGroup COMMON;
    static const ResourceGroup POPUPS;
    static const ResourceGroup GAME_PLAY;
    static const ResourceGroup MAP;
    static const ResourceGroup MAP_PAGE0;
    static const ResourceGroup XMLS;
    static const ResourceGroup FONT;
    static const ResourceGroup SOUND;
    static const ResourceGroup LOCALES;

    // The group whose constant has that name ("MAP_PAGE" followed by a page number finds
    // that page's group), or nullptr.
    static const ResourceGroup* byName(const std::string& constantName);

    std::string key() const { return key_; }
    // The file list, with the resolution key in force now.
    RawAssets::List data() const { return data_(); }
    bool autoUnLoad() const { return autoUnLoad_; }
    std::string toString() const { return key_; }

    bool operator==(const ResourceGroup& other) const { return std::string_view(key_) == other.key_; }

private:
    using FileList = RawAssets::List (*)();
    constexpr ResourceGroup(const char* key, FileList data, bool autoUnLoad = true)
        : key_(key), data_(data), autoUnLoad_(autoUnLoad) {}

    const char* key_;
    FileList data_;
    bool autoUnLoad_;
};

}  // namespace tozzle
