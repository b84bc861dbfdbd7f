#pragma once
// Named regions of one texture, read from the usual atlas XML:
//   <TextureAtlas imagePath="atlas.png">
//     <SubTexture name="a" x="0" y="0" width="32" height="32"
//                 frameX="-2" frameY="-2" frameWidth="36" frameHeight="36"/>
//   </TextureAtlas>
// Rotated regions are not supported (drawn unrotated, with a warning). Unreadable XML gives
// an empty atlas and a warning; a region that leaves the texture is skipped with a warning.
#include <map>
#include <string>
#include <vector>

#include "platform/display/Texture.h"

namespace platform {

class TextureAtlas {
public:
    TextureAtlas(TexturePtr texture, const std::string& xml);

    const TexturePtr& texture() const { return texture_; }
    // The region's texture, or nullptr when the atlas has no such name.
    TexturePtr getTexture(const std::string& name) const;
    // The textures (or names) whose names begin with `prefix`, in name order.
    std::vector<TexturePtr> getTextures(const std::string& prefix = "") const;
    std::vector<std::string> getNames(const std::string& prefix = "") const;
    const std::map<std::string, TexturePtr>& regions() const { return regions_; }

private:
    void parse(const std::string& xml);

    TexturePtr texture_;
    std::map<std::string, TexturePtr> regions_;  // kept in name order
};

}  // namespace platform
