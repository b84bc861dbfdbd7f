#include "platform/display/Image.h"

#include <stdexcept>

namespace platform {

namespace {
const TexturePtr& required(const TexturePtr& texture) {
    if (!texture) throw std::invalid_argument("Image: texture is null");
    return texture;
}
}  // namespace

Image::Image(TexturePtr texture)
    : Quad(required(texture)->width(), texture->height()), texture_(std::move(texture)) {}

void Image::setTexture(TexturePtr texture) { texture_ = required(texture); }

void Image::readjustSize() { setLocalSize(texture_->width(), texture_->height()); }

void Image::setTexCoords(int vertexIndex, double u, double v) {
    Vertex& corner = vertex(vertexIndex);
    corner.u = static_cast<float>(u);
    corner.v = static_cast<float>(v);
}

Point Image::getTexCoords(int vertexIndex) const {
    const Vertex& corner = vertex(vertexIndex);
    return {corner.u, corner.v};
}

void Image::render(Painter& painter) { painter.drawQuad(texture_.get(), vertices_); }

}  // namespace platform
