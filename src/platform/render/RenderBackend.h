#pragma once
// The interface the display list draws through: textures made from RGBA pixels, render
// targets, a clip rectangle and one drawing call for coloured, textured triangles in target
// pixels. SoftwareRenderBackend implements it; tests and the game only see this.
//
// The interface is header-only, so the display facility can create and hold backend
// textures without linking the renderer.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/Bitmap.h"
#include "platform/display/BlendMode.h"

namespace platform {

// A vertex as the backend takes it: position in target pixels, texture coordinates in the
// backend texture's 0..1 space, straight (not premultiplied) colour that multiplies the texel.
struct RenderVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// A rectangle of whole pixels.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
};

class RenderBackend : public std::enable_shared_from_this<RenderBackend> {
public:
    // Backend textures are named by ids that the backend checks before use: a destroyed or
    // unknown id draws nothing. 0 is "no texture" (and, as a target, the screen).
    using TextureId = std::uint32_t;
    static constexpr TextureId kNoTexture = 0;

    virtual ~RenderBackend() = default;

    // The backend textures are made on, like a GPU context: the one made (or made current) last.
    static std::shared_ptr<RenderBackend> current() { return current_.lock(); }
    void makeCurrent() { current_ = weak_from_this(); }

    // ---- textures ----------------------------------------------------------------------------
    virtual TextureId createTexture(const Bitmap& pixels) = 0;              // 0 when it fails
    virtual TextureId createTargetTexture(int width, int height) = 0;       // transparent, 0 when it fails
    // Replaces the pixels of `area` (all of the texture when absent) with that part of `pixels`,
    // which has the texture's size.
    virtual void updateTexture(TextureId texture, const Bitmap& pixels, const std::optional<PixelRect>& area = {}) = 0;
    virtual void destroyTexture(TextureId texture) = 0;
    virtual bool hasTexture(TextureId texture) const = 0;

    // ---- target ------------------------------------------------------------------------------
    virtual void setTarget(TextureId target) = 0;  // a target texture, or 0 for the screen
    virtual TextureId target() const = 0;
    virtual void outputSize(int& width, int& height) const = 0;  // of the current target
    // Fills the whole current target, ignoring the clip; colour 0xRRGGBB.
    virtual void clear(std::uint32_t color, double alpha = 1) = 0;
    virtual void setClip(const std::optional<PixelRect>& clip) = 0;  // none: the whole target

    // ---- drawing -----------------------------------------------------------------------------
    // Triangles by index with a texture (or none: plain colour). Normal, Add and None blend;
    // Erase needs the destination's pixels and is done by RenderTexture's compositor.
    virtual void drawTriangles(TextureId texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                               int indexCount, BlendMode blendMode) = 0;

    // The pixels of the current target (or of a part of it), RGBA as the target holds them.
    virtual Bitmap readPixels(const std::optional<PixelRect>& area = {}) = 0;
    virtual void present() = 0;

private:
    inline static std::weak_ptr<RenderBackend> current_;
};

}  // namespace platform
