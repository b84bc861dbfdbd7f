#pragma once
// A quad that shows a texture, tinted by its corner colours (white shows the texture as it
// is). Its size starts as the texture's; texture coordinates can be set per corner, e.g. to
// show only the left part of a picture.
#include <memory>

#include "platform/display/Quad.h"
#include "platform/display/Texture.h"

namespace platform {

class Image : public Quad {
public:
    // Throws std::invalid_argument when the texture is null.
    explicit Image(TexturePtr texture);

    const TexturePtr& texture() const { return texture_; }
    // Shows another texture at the current size (readjustSize takes the texture's).
    void setTexture(TexturePtr texture);
    void readjustSize();

    // Texture coordinates of a corner in the texture's own 0..1 space.
    void setTexCoords(int vertexIndex, double u, double v);
    Point getTexCoords(int vertexIndex) const;

    // Filtering is the renderer's; the flag is kept for code that sets it.
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool smoothing) { DrawRevision::assign(smoothing_, smoothing); }

    void render(Painter& painter) override;

private:
    TexturePtr texture_;
    bool smoothing_ = true;
};

using ImagePtr = std::shared_ptr<Image>;

}  // namespace platform
