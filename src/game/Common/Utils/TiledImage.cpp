/*
 * Cuts a texture into tiles, row by row, and adds one image per tile to the container.
 */
#include "game/Common/Utils/TiledImage.h"

#include <algorithm>

#include "platform/display/Image.h"

namespace tozzle {

void TiledImage::addTiles(platform::DisplayObjectContainer& container, const platform::TexturePtr& texture, double tile) {
    for (double y = 0; y < texture->height(); y += tile)
        for (double x = 0; x < texture->width(); x += tile) {
            // The last column and row are cut to what is left: a width of 1000 with tiles of 256
            // ends in one of 232.
            const platform::Rectangle region{x, y, std::min(tile, texture->width() - x), std::min(tile, texture->height() - y)};
            auto piece = std::make_shared<platform::Image>(platform::Texture::fromRegion(texture, region));
            piece->setPosition(x, y);
            container.addChild(piece);
        }
}

}  // namespace tozzle
