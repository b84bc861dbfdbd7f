#include "platform/display/Image.h"

#include <stdexcept>

namespace platform {

namespace {
const TexturePtr& required(const TexturePtr& texture) {
    if (!texture) throw std::invalid_argument("Image: texture is null");
    return texture;
}
}  // namespace

// The size is read after the check: arguments to Quad's constructor would be evaluated in no
// fixed order, and a read of a null texture could come before the check.
Image::Image(TexturePtr texture) : Quad(0, 0), texture_(required(texture)) {
    setLocalSize(texture_->width(), texture_->height());
}

void Image::setTexture(TexturePtr texture) {
    texture_ = required(texture);
    DrawRevision::bump();
}

void Image::readjustSize() { setLocalSize(texture_->width(), texture_->height()); }

void Image::setTexCoords(int vertexIndex, double u, double v) {
    DrawRevision::bump();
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
