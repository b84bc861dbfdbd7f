#pragma once
// The render backend on SDL_Renderer: every draw is one SDL_RenderGeometryRaw call. Two
// ways to make it: on a window (accelerated when the machine has it, software otherwise) or
// headless, on a software renderer over a memory surface of any size (tests, screenshots).
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace platform {

class SdlRenderBackend : public RenderBackend {
public:
    // Both make the new backend current; nullptr with a logged error when SDL fails.
    static std::shared_ptr<SdlRenderBackend> createForWindow(SDL_Window* window);
    static std::shared_ptr<SdlRenderBackend> createHeadless(int width, int height);
    ~SdlRenderBackend() override;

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
    void present() override;

    // ---- SDL access (for the desktop device and for comparing against direct SDL drawing)
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    SDL_Texture* sdlTexture(TextureId texture) const;  // nullptr when unknown
    bool isHeadless() const { return surface_ != nullptr; }

private:
    SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* surface);
    static std::shared_ptr<SdlRenderBackend> adopt(SDL_Renderer* renderer, SDL_Surface* surface);
    TextureId add(SDL_Texture* texture);
    const RenderVertex* avoidTransposedRectangles(const RenderVertex* vertices, int vertexCount, const int* indices,
                                                  int indexCount);
    // False when every vertex lies on the current target; else fills clipped_ and
    // clippedIndices_ with the triangles cut to it.
    bool clipToTarget(SDL_Texture* texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                      int indexCount);
    bool clipRectanglePair(const RenderVertex* vertices, int vertexCount, const int* six, float W, float H, int texW,
                           int texH);

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;  // the headless backend's screen; nullptr on a window
    bool software_ = false;
    std::vector<RenderVertex> nudged_;  // reused copy for avoidTransposedRectangles
    std::vector<RenderVertex> clipped_;  // reused, for clipToTarget
    std::vector<int> clippedIndices_;
    std::unordered_map<TextureId, SDL_Texture*> textures_;
    TextureId target_ = kNoTexture;
};

}  // namespace platform
