#include "platform/render/SdlRenderBackend.h"

#include <SDL.h>

#include <atomic>
#include <cstddef>
#include <string>

#include "platform/core/PlatformLog.h"

namespace platform {

// The vertex layout is handed to SDL_RenderGeometryRaw as strided arrays, without copying.
static_assert(offsetof(RenderVertex, x) == 0 && offsetof(RenderVertex, y) == sizeof(float));
static_assert(offsetof(RenderVertex, v) == offsetof(RenderVertex, u) + sizeof(float));
static_assert(offsetof(RenderVertex, g) == offsetof(RenderVertex, r) + 1 &&
              offsetof(RenderVertex, b) == offsetof(RenderVertex, r) + 2 &&
              offsetof(RenderVertex, a) == offsetof(RenderVertex, r) + 3);
static_assert(sizeof(SDL_Color) == 4);

namespace {

// Ids are unique across backends, so an id kept from a backend that is gone never names a
// texture of another.
std::atomic<RenderBackend::TextureId> nextTextureId{1};

void logSdlError(const std::string& what) { PlatformLog::error("SdlRenderBackend: " + what + ": " + SDL_GetError()); }

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer), surface_(surface) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

std::shared_ptr<SdlRenderBackend> SdlRenderBackend::adopt(SDL_Renderer* renderer, SDL_Surface* surface) {
    std::shared_ptr<SdlRenderBackend> backend(new SdlRenderBackend(renderer, surface));
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    backend->makeCurrent();
    return backend;
}

std::shared_ptr<SdlRenderBackend> SdlRenderBackend::createForWindow(SDL_Window* window) {
    if (!window) {
        PlatformLog::error("SdlRenderBackend: no window");
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) {
        PlatformLog::info(std::string("SdlRenderBackend: no accelerated renderer (") + SDL_GetError() +
                          "); using the software renderer");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer) {
        logSdlError("cannot create a renderer for the window");
        return nullptr;
    }
    return adopt(renderer, nullptr);
}

std::shared_ptr<SdlRenderBackend> SdlRenderBackend::createHeadless(int width, int height) {
    if (width < 1 || height < 1) {
        PlatformLog::error("SdlRenderBackend: headless size below 1 pixel");
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logSdlError("cannot create the headless surface");
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        logSdlError("cannot create the software renderer");
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return adopt(renderer, surface);
}

SdlRenderBackend::~SdlRenderBackend() {
    for (auto& [id, texture] : textures_) SDL_DestroyTexture(texture);
    textures_.clear();
    SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

// ---- textures --------------------------------------------------------------------------------

RenderBackend::TextureId SdlRenderBackend::add(SDL_Texture* texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    TextureId id = nextTextureId++;
    textures_.emplace(id, texture);
    return id;
}

RenderBackend::TextureId SdlRenderBackend::createTexture(const Bitmap& pixels) {
    if (!pixels.complete()) {
        PlatformLog::warning("SdlRenderBackend: texture from an empty or incomplete bitmap");
        return kNoTexture;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
    if (!texture) {
        logSdlError("cannot create a texture");
        return kNoTexture;
    }
    if (SDL_UpdateTexture(texture, nullptr, pixels.rgba.data(), pixels.width * 4) != 0) {
        logSdlError("cannot fill a texture");
        SDL_DestroyTexture(texture);
        return kNoTexture;
    }
    return add(texture);
}

RenderBackend::TextureId SdlRenderBackend::createTargetTexture(int width, int height) {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) {
        logSdlError("cannot create a target texture");
        return kNoTexture;
    }
    TextureId id = add(texture);
    // Target textures start undefined on GPU renderers.
    TextureId previous = target_;
    setTarget(id);
    clear(0x000000, 0);
    setTarget(previous);
    return id;
}

void SdlRenderBackend::updateTexture(TextureId texture, const Bitmap& pixels, const std::optional<PixelRect>& area) {
    SDL_Texture* t = sdlTexture(texture);
    if (!t) return;
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    if (pixels.width != w || pixels.height != h || pixels.rgba.size() < static_cast<std::size_t>(w) * h * 4) {
        PlatformLog::warning("SdlRenderBackend: update with pixels of another size; ignored");
        return;
    }
    if (area) {
        SDL_Rect r{area->x, area->y, area->width, area->height};
        SDL_Rect all{0, 0, w, h};
        SDL_Rect clipped;
        if (!SDL_IntersectRect(&r, &all, &clipped)) return;
        SDL_UpdateTexture(t, &clipped, pixels.pixel(clipped.x, clipped.y), w * 4);
    } else {
        SDL_UpdateTexture(t, nullptr, pixels.rgba.data(), w * 4);
    }
}

void SdlRenderBackend::destroyTexture(TextureId texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    if (target_ == texture) setTarget(kNoTexture);
    SDL_DestroyTexture(it->second);
    textures_.erase(it);
}

bool SdlRenderBackend::hasTexture(TextureId texture) const { return textures_.count(texture) != 0; }

SDL_Texture* SdlRenderBackend::sdlTexture(TextureId texture) const {
    auto it = textures_.find(texture);
    return it == textures_.end() ? nullptr : it->second;
}

// ---- target ----------------------------------------------------------------------------------

void SdlRenderBackend::setTarget(TextureId target) {
    SDL_Texture* t = nullptr;
    if (target != kNoTexture) {
        t = sdlTexture(target);
        if (!t) {
            PlatformLog::warning("SdlRenderBackend: unknown target texture; drawing to the screen");
            target = kNoTexture;
        }
    }
    if (SDL_SetRenderTarget(renderer_, t) != 0) {
        logSdlError("cannot set the render target");
        return;
    }
    target_ = target;
    // SDL keeps a clip per target; start every target unclipped.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderBackend::outputSize(int& width, int& height) const {
    width = height = 0;
    if (target_ != kNoTexture) {
        SDL_QueryTexture(sdlTexture(target_), nullptr, nullptr, &width, &height);
    } else {
        SDL_GetRendererOutputSize(renderer_, &width, &height);
    }
}

void SdlRenderBackend::clear(std::uint32_t color, double alpha) {
    auto a = static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                           static_cast<Uint8>(color), a);
    SDL_RenderClear(renderer_);
}

void SdlRenderBackend::setClip(const std::optional<PixelRect>& clip) {
    if (clip) {
        SDL_Rect r{clip->x, clip->y, clip->width, clip->height};
        SDL_RenderSetClipRect(renderer_, &r);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

// ---- drawing ---------------------------------------------------------------------------------

// SDL's software renderer turns pairs of triangles that form an axis-aligned rectangle into a
// blit, which can flip but not turn the picture: a quad turned by exactly 90 or 270 degrees
// comes out mirrored. Such triangles have u running along y and v along x; moving one corner
// of the pair by a hundredth of a pixel keeps SDL on its exact triangle path.
const RenderVertex* SdlRenderBackend::avoidTransposedRectangles(const RenderVertex* vertices, int vertexCount,
                                                                const int* indices, int indexCount) {
    bool copied = false;
    int lastMoved = -1;  // the first index of the last triangle whose vertex was moved
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const int ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
        if (ia < 0 || ib < 0 || ic < 0 || ia >= vertexCount || ib >= vertexCount || ic >= vertexCount) continue;
        // One moved corner breaks the rectangle of a pair; moving one of the partner's
        // corners too could line the pair up again.
        if (lastMoved == i - 3) {
            int shared = 0;
            for (int k = 0; k < 3; ++k) {
                for (int j = 0; j < 3; ++j) shared += indices[i + k] == indices[lastMoved + j];
            }
            if (shared >= 2) continue;
        }
        const RenderVertex &a = vertices[ia], &b = vertices[ib], &c = vertices[ic];
        const float e1x = b.x - a.x, e1y = b.y - a.y, e2x = c.x - a.x, e2y = c.y - a.y;
        const float det = e1x * e2y - e1y * e2x;
        if (det == 0) continue;
        // Derivatives of the texture coordinates along screen x and y, times det.
        const float dudx = (b.u - a.u) * e2y - (c.u - a.u) * e1y;
        const float dvdy = (c.v - a.v) * e1x - (b.v - a.v) * e2x;
        const float dudy = (c.u - a.u) * e1x - (b.u - a.u) * e2x;
        const float dvdx = (b.v - a.v) * e2y - (c.v - a.v) * e1y;
        if (dudx != 0 || dvdy != 0 || dudy == 0 || dvdx == 0) continue;
        if (!copied) {
            nudged_.assign(vertices, vertices + vertexCount);
            copied = true;
        }
        nudged_[ia].x += 0.01f;
        lastMoved = i;
    }
    return copied ? nudged_.data() : vertices;
}

void SdlRenderBackend::drawTriangles(TextureId texture, const RenderVertex* vertices, int vertexCount,
                                     const int* indices, int indexCount, BlendMode blendMode) {
    if (!vertices || vertexCount <= 0 || !indices || indexCount <= 0) return;
    SDL_Texture* t = nullptr;
    if (texture != kNoTexture) {
        t = sdlTexture(texture);
        if (!t) return;
    }
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    switch (blendMode) {
        case BlendMode::Auto:
        case BlendMode::Normal: mode = SDL_BLENDMODE_BLEND; break;
        case BlendMode::Add: mode = SDL_BLENDMODE_ADD; break;
        case BlendMode::None: mode = SDL_BLENDMODE_NONE; break;
        case BlendMode::Erase: return;  // RenderTexture composes erasing itself
    }
    if (t) {
        SDL_SetTextureBlendMode(t, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    if (software_) vertices = avoidTransposedRectangles(vertices, vertexCount, indices, indexCount);
    const int stride = static_cast<int>(sizeof(RenderVertex));
    if (SDL_RenderGeometryRaw(renderer_, t, &vertices->x, stride, reinterpret_cast<const SDL_Color*>(&vertices->r),
                              stride, &vertices->u, stride, vertexCount, indices, indexCount,
                              static_cast<int>(sizeof(int))) != 0) {
        static bool warned = false;
        if (!warned) {
            logSdlError("drawing failed");
            warned = true;
        }
    }
}

Bitmap SdlRenderBackend::readPixels(const std::optional<PixelRect>& area) {
    int w = 0, h = 0;
    outputSize(w, h);
    SDL_Rect r{0, 0, w, h};
    if (area) {
        SDL_Rect want{area->x, area->y, area->width, area->height};
        if (!SDL_IntersectRect(&want, &r, &r)) return {};
    }
    Bitmap bitmap;
    bitmap.width = r.w;
    bitmap.height = r.h;
    bitmap.rgba.resize(static_cast<std::size_t>(r.w) * r.h * 4);
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, bitmap.rgba.data(), r.w * 4) != 0) {
        logSdlError("cannot read pixels");
        return {};
    }
    return bitmap;
}

void SdlRenderBackend::present() { SDL_RenderPresent(renderer_); }

}  // namespace platform
