// One texture atlas of the game: named pictures packed into one PNG with its XML map
// (<TextureAtlas imagePath><SubTexture name x y width height/>...), written beside the
// application as "<folder><name>_SD.png" and ".xml".
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"

namespace art {

class Atlas {
public:
    Atlas(std::string name, std::string folder, bool opaque = false);

    const std::string& name() const { return _name; }
    // The image file relative to the bundle, e.g. "assets/game_play/group_0_SD.png".
    std::string imagePath() const;
    std::string mapPath() const;

    // Adds a picture; its canvas is drawn into by the caller. Names are unique per atlas.
    Canvas& add(const std::string& texture, int width, int height);
    void add(const std::string& texture, const Canvas& picture);

    // Packs and writes the PNG and its XML map; returns an error text, empty on success.
    std::string write(const std::filesystem::path& bundle) const;
    // The packed image, for the contact sheet (valid after write).
    const Canvas* packed() const { return _packed.get(); }
    size_t count() const { return _entries.size(); }

private:
    std::string _name, _folder;
    bool _opaque;
    std::map<std::string, std::unique_ptr<Canvas>> _entries;
    mutable std::unique_ptr<Canvas> _packed;
};

}  // namespace art
