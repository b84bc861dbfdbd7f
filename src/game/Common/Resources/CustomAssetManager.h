#pragma once
// The game's asset manager: the platform's, with a texture look-up that reports every name
// it does not hold, so a texture missing from the shipped atlases shows up in the crash
// reports instead of as a silently empty picture.
#include <string>

#include "platform/assets/AssetManager.h"

namespace tozzle {

class CustomAssetManager : public platform::AssetManager {
public:
    static constexpr const char* UNDEFINED_TEXTURE = "Undefined texture name:";

    platform::TexturePtr getTexture(const std::string& name) const override { return getTexture(name, true); }
    // nullptr when no texture or atlas region has that name; then, with `report`, one
    // warning "Undefined texture name:" and the name, for every such call.
    platform::TexturePtr getTexture(const std::string& name, bool report) const;
};

}  // namespace tozzle
