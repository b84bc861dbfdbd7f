#pragma once
// A texture that display objects are drawn into; what is drawn stays until clear().
// Drawing composes on the CPU (the render backend draws the object into a scratch target,
// the pixels are combined with this texture's own and uploaded), which gives erase blending
// on every backend: erase multiplies each pixel, colour and alpha, by one minus the drawn
// alpha there. The pixels are kept straight (not premultiplied), so erasing leaves a pixel's
// colour as it is and lowers its alpha.
#include <memory>
#include <optional>

#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"

namespace platform {

class RenderTexture;
using RenderTexturePtr = std::shared_ptr<RenderTexture>;

class RenderTexture : public Texture {
public:
    // A transparent texture of width x height pixels on RenderBackend::current(); throws
    // std::logic_error with no backend and std::invalid_argument for a size below 1; nullptr
    // with a warning when the backend cannot make a texture that large.
    static RenderTexturePtr create(int width, int height);

    // Draws the object placed by `matrix` (by its own transform when absent), with its alpha
    // times `alpha`. The blend mode is `blendMode`, or the object's when that is Auto, or
    // Normal. Normal and Erase are supported; Add and None are drawn as Normal. Invisible
    // objects draw nothing.
    void draw(DisplayObject& object, const std::optional<Matrix>& matrix = std::nullopt, double alpha = 1,
              BlendMode blendMode = BlendMode::Auto);
    // Makes every pixel transparent.
    void clear();

    const Bitmap* pixels() const override { return isDisposed() ? nullptr : &pixels_; }
    void dispose() override;

private:
    RenderTexture(const std::shared_ptr<RenderBackend>& backend, RenderBackend::TextureId id, Bitmap pixels);

    Bitmap pixels_;
};

}  // namespace platform
