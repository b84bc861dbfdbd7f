#include "platform/render/SdlRenderBackend.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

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

namespace {

// A vertex with every attribute as a real number, so a cut can interpolate them.
struct ClipVertex {
    float x, y, u, v, r, g, b, a;
};

ClipVertex toClip(const RenderVertex& v) { return {v.x, v.y, v.u, v.v, float(v.r), float(v.g), float(v.b), float(v.a)}; }

RenderVertex fromClip(const ClipVertex& c) {
    auto channel = [](float f) { return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 255.0f))); };
    return {c.x, c.y, c.u, c.v, channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

ClipVertex lerp(const ClipVertex& p, const ClipVertex& q, float t) {
    auto at = [t](float a, float b) { return a + (b - a) * t; };
    return {at(p.x, q.x), at(p.y, q.y), at(p.u, q.u), at(p.v, q.v), at(p.r, q.r), at(p.g, q.g), at(p.b, q.b), at(p.a, q.a)};
}

// The part of a convex polygon on the side of one border where `distance` is not negative.
template <class Distance>
void cutPolygon(std::vector<ClipVertex>& polygon, std::vector<ClipVertex>& scratch, Distance distance) {
    scratch.clear();
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const ClipVertex& p = polygon[i];
        const ClipVertex& q = polygon[(i + 1) % polygon.size()];
        const float dp = distance(p), dq = distance(q);
        if (dp >= 0) scratch.push_back(p);
        if ((dp >= 0) != (dq >= 0)) scratch.push_back(lerp(p, q, dp / (dp - dq)));
    }
    polygon.swap(scratch);
}

}  // namespace

// Cuts two triangles over an axis-aligned rectangle of one colour, u running along x and v
// along y, to the target, as two triangles over the cut rectangle with the same corner order;
// false for any other pair. SDL blits such a pair from whole texels, so each cut is moved out
// to the nearest texel border: the rectangle still shows exactly what it showed uncut, and
// overhangs the target by less than a texel.
bool SdlRenderBackend::clipRectanglePair(const RenderVertex* vertices, int vertexCount, const int* six, float W,
                                         float H, int texW, int texH) {
    int corners[4];
    int n = 0;
    for (int k = 0; k < 6; ++k) {
        if (six[k] < 0 || six[k] >= vertexCount) return false;
        bool seen = false;
        for (int j = 0; j < n; ++j) seen = seen || corners[j] == six[k];
        if (seen) continue;
        if (n == 4) return false;
        corners[n++] = six[k];
    }
    if (n != 4) return false;
    float x0 = vertices[corners[0]].x, x1 = x0, y0 = vertices[corners[0]].y, y1 = y0;
    for (int c : corners) {
        x0 = std::min(x0, vertices[c].x);
        x1 = std::max(x1, vertices[c].x);
        y0 = std::min(y0, vertices[c].y);
        y1 = std::max(y1, vertices[c].y);
    }
    if (!(x1 > x0) || !(y1 > y0)) return false;
    const RenderVertex* at[2][2] = {};  // [right][bottom]
    const RenderVertex& first = vertices[corners[0]];
    for (int c : corners) {
        const RenderVertex& v = vertices[c];
        const bool left = v.x == x0, right = v.x == x1, top = v.y == y0, bottom = v.y == y1;
        if ((!left && !right) || (!top && !bottom)) return false;
        if (v.r != first.r || v.g != first.g || v.b != first.b || v.a != first.a) return false;
        at[right][bottom] = &v;
    }
    if (!at[0][0] || !at[1][0] || !at[0][1] || !at[1][1]) return false;
    const RenderVertex &tl = *at[0][0], &tr = *at[1][0], &bl = *at[0][1], &br = *at[1][1];
    if (tr.v != tl.v || bl.u != tl.u || br.u != tr.u || br.v != bl.v) return false;  // turned, or not affine

    // One axis: the cut span [c0, c1] of [a0, a1], with texture coordinate t0 at a0 and t1 at
    // a1 over `size` texels, each cut moved outwards to a texel border.
    auto cut = [](float a0, float a1, float limit, float t0, float t1, int size, float& c0, float& c1) {
        c0 = std::max(a0, 0.0f);
        c1 = std::min(a1, limit);
        const float dt = (t1 - t0) * static_cast<float>(size);
        if (size <= 0 || dt == 0) return;
        auto outwards = [&](float c, bool low) {
            const float texel = t0 * static_cast<float>(size) + (c - a0) / (a1 - a0) * dt;
            const float whole = (low == (dt > 0)) ? std::floor(texel) : std::ceil(texel);
            return std::clamp(a0 + (whole - t0 * static_cast<float>(size)) / dt * (a1 - a0), a0, a1);
        };
        if (c0 > a0) c0 = outwards(c0, true);
        if (c1 < a1) c1 = outwards(c1, false);
    };
    float cx0, cx1, cy0, cy1;
    cut(x0, x1, W, tl.u, tr.u, texW, cx0, cx1);
    cut(y0, y1, H, tl.v, bl.v, texH, cy0, cy1);
    if (std::max(cx0, 0.0f) < std::min(cx1, W) && std::max(cy0, 0.0f) < std::min(cy1, H)) {
        const int base = static_cast<int>(clipped_.size());
        for (int c : corners) {
            RenderVertex v = vertices[c];
            v.x = v.x == x0 ? cx0 : cx1;
            v.y = v.y == y0 ? cy0 : cy1;
            v.u = tl.u + (v.x - x0) / (x1 - x0) * (tr.u - tl.u);
            v.v = tl.v + (v.y - y0) / (y1 - y0) * (bl.v - tl.v);
            clipped_.push_back(v);
        }
        for (int k = 0; k < 6; ++k)
            for (int j = 0; j < 4; ++j)
                if (corners[j] == six[k]) clippedIndices_.push_back(base + j);
    }
    return true;
}

// SDL's software renderer misreads its source when a triangle or rectangle reaches far past
// the target: it draws the wrong part of the texture, and has read past the texture's end.
// Geometry that leaves the target is cut to it here first; the texture mapping and colours
// are affine on the screen, so the cut pieces show exactly what the whole would.
bool SdlRenderBackend::clipToTarget(SDL_Texture* texture, const RenderVertex* vertices, int vertexCount,
                                    const int* indices, int indexCount) {
    int w = 0, h = 0;
    outputSize(w, h);
    int texW = 0, texH = 0;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    bool inside = true;
    for (int i = 0; i < vertexCount && inside; ++i)
        inside = vertices[i].x >= 0 && vertices[i].x <= W && vertices[i].y >= 0 && vertices[i].y <= H;
    if (inside) return false;

    clipped_.clear();
    clippedIndices_.clear();
    std::vector<ClipVertex> polygon, scratch;
    auto valid = [vertexCount](int k) { return k >= 0 && k < vertexCount; };
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const int ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
        if (!valid(ia) || !valid(ib) || !valid(ic)) continue;
        // A pair over an axis-aligned rectangle of one colour stays such a pair, cut to the
        // target: SDL draws that as one blit, which samples like the uncut rectangle does.
        if (i + 5 < indexCount && clipRectanglePair(vertices, vertexCount, indices + i, W, H, texW, texH)) {
            i += 3;
            continue;
        }
        polygon = {toClip(vertices[ia]), toClip(vertices[ib]), toClip(vertices[ic])};
        cutPolygon(polygon, scratch, [](const ClipVertex& p) { return p.x; });
        cutPolygon(polygon, scratch, [W](const ClipVertex& p) { return W - p.x; });
        cutPolygon(polygon, scratch, [](const ClipVertex& p) { return p.y; });
        cutPolygon(polygon, scratch, [H](const ClipVertex& p) { return H - p.y; });
        if (polygon.size() < 3) continue;
        const int first = static_cast<int>(clipped_.size());
        for (const ClipVertex& c : polygon) clipped_.push_back(fromClip(c));
        for (int k = 1; k + 1 < static_cast<int>(polygon.size()); ++k) {
            clippedIndices_.push_back(first);
            clippedIndices_.push_back(first + k);
            clippedIndices_.push_back(first + k + 1);
        }
    }
    return true;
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
    if (software_) {
        if (clipToTarget(t, vertices, vertexCount, indices, indexCount)) {
            if (clippedIndices_.empty()) return;  // nothing of it on the target
            vertices = clipped_.data();
            vertexCount = static_cast<int>(clipped_.size());
            indices = clippedIndices_.data();
            indexCount = static_cast<int>(clippedIndices_.size());
        }
        vertices = avoidTransposedRectangles(vertices, vertexCount, indices, indexCount);
    }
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
