// A texture atlas descriptor over a picture of its own, and the look-ups by name and prefix.
#include "FuzzEnvironment.h"
#include "platform/core/Bitmap.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/render/SoftwareRenderBackend.h"

namespace {

int run(const std::uint8_t* data, std::size_t size) {
    // Backend and picture are built on the first input and kept for the later ones, so those pay
    // only for the descriptor.
    static auto backend = platform::SoftwareRenderBackend::createHeadless(8, 8);
    static platform::TexturePtr picture = [] {
        platform::Bitmap bitmap;
        bitmap.width = bitmap.height = 64;
        // 64 by 64 pixels of 4 bytes make 16384 bytes, all 0xFF: opaque white.
        bitmap.rgba.assign(64 * 64 * 4, 0xFF);
        return platform::Texture::fromBitmap(bitmap);
    }();
    platform::TextureAtlas atlas(picture, std::string(tozzle::fuzz::text(data, size)));
    for (const auto& name : atlas.getNames()) {
        auto texture = atlas.getTexture(name);
        // A listed name may still give no texture, hence the check before its size and region are
        // read.
        if (texture) (void)(texture->width() + texture->height() + texture->region().x);
    }
    (void)atlas.getTextures("a");
    return 0;
}

const tozzle::fuzz::Register target("atlas", run);

}  // namespace
