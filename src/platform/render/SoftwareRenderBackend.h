#pragma once
// The render backend: the game's own rasterizer, drawing into memory. Two ways to make it:
// on a window, whose framebuffer gets each finished frame, or headless, over a screen of any
// size held only in memory (tests, screenshots, tools).
//
// Drawing rules, the same for every target:
// - a pixel is covered when its centre lies inside a triangle; a centre on an edge belongs to
//   the triangle on its right or below, so triangles that share an edge cover each pixel once;
// - textures are sampled at the pixel's centre from the nearest texel, clamped to the edge;
// - the texel times the vertex colour (both straight alpha) is the source, blended as
//   Normal: rgb = src.rgb * src.a + dst.rgb * (1 - src.a), a = src.a + dst.a * (1 - src.a);
//   Add: rgb = dst.rgb + src.rgb * src.a, a = dst.a; None: the source replaces the pixel.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderBackend.h"

struct SDL_Window;

namespace platform {

class SoftwareRenderBackend : public RenderBackend {
public:
    // Both make the new backend current; nullptr with a logged error when they cannot.
    static std::shared_ptr<SoftwareRenderBackend> createForWindow(SDL_Window* window);
    static std::shared_ptr<SoftwareRenderBackend> createHeadless(int width, int height);

    TextureId createTexture(const Bitmap& pixels) override;
    TextureId createTargetTexture(int width, int height) override;
    void updateTexture(TextureId texture, const Bitmap& pixels, const std::optional<PixelRect>& area = {}) override;
    void destroyTexture(TextureId texture) override;
    bool hasTexture(TextureId texture) const override;

    void setTarget(TextureId target) override;
    TextureId target() const override { return target_; }
    void outputSize(int& width, int& height) const override;
    void clear(std::uint32_t color, double alpha = 1) override;
    void setClip(const std::optional<PixelRect>& clip) override;

    void drawTriangles(TextureId texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendMode blendMode) override;

    Bitmap readPixels(const std::optional<PixelRect>& area = {}) override;
    // Hands the screen to the window's framebuffer; nothing for a headless backend.
    void present() override;

    bool isHeadless() const { return window_ == nullptr; }

    // Pixels as 32-bit words whose bytes in memory are R, G, B, A, like a Bitmap's.
    struct Surface {
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels;
    };

private:
    explicit SoftwareRenderBackend(SDL_Window* window) : window_(window) {}
    static std::shared_ptr<SoftwareRenderBackend> adopt(std::shared_ptr<SoftwareRenderBackend> backend);
    Surface* surface(TextureId texture);  // nullptr when unknown
    Surface& targetSurface();             // the screen follows the window's size
    void windowSize(int& width, int& height) const;  // at least 1 x 1

    SDL_Window* window_;
    Surface screen_;
    std::unordered_map<TextureId, Surface> textures_;
    TextureId target_ = kNoTexture;
    std::optional<PixelRect> clip_;
    std::vector<std::uint32_t> span_;  // one row of source pixels, reused
    std::vector<int> columns_;         // texel columns of a rectangle's pixels, reused
};

}  // namespace platform
