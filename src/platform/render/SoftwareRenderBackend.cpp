#include "platform/render/SoftwareRenderBackend.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/PlatformLog.h"

namespace platform {

static_assert(std::endian::native == std::endian::little, "a pixel word's lowest byte is its red");

namespace {

using Pixel = std::uint32_t;
using Surface = SoftwareRenderBackend::Surface;

// Ids are unique across backends, so an id kept from a backend that is gone never names a
// texture of another.
std::atomic<RenderBackend::TextureId> nextTextureId{1};

void logSdlError(const std::string& what) {
    PlatformLog::error("SoftwareRenderBackend: " + what + ": " + SDL_GetError());
}

// ---- pixel arithmetic ------------------------------------------------------------------------
// Two channels of a word are worked on at once: red and blue, or green and alpha, each in 16
// bits. x * f / 255 is rounded exactly as (t + (t >> 8)) >> 8 with t = x * f + 128.

constexpr Pixel kRedBlue = 0x00ff00ffu;

inline Pixel scaleRedBlue(Pixel p, Pixel f) {
    const Pixel t = (p & kRedBlue) * f + 0x00800080u;
    return ((t + ((t >> 8) & kRedBlue)) >> 8) & kRedBlue;
}
inline Pixel scaleGreenAlpha(Pixel p, Pixel f) {
    const Pixel t = ((p >> 8) & kRedBlue) * f + 0x00800080u;
    return (t + ((t >> 8) & kRedBlue)) & ~kRedBlue;
}
inline Pixel mul255(Pixel a, Pixel b) {
    const Pixel t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}
inline Pixel channel(Pixel p, int i) { return (p >> (8 * i)) & 255; }
inline Pixel pack(Pixel r, Pixel g, Pixel b, Pixel a) { return r | g << 8 | b << 16 | a << 24; }
inline Pixel colourOf(const RenderVertex& v) { return pack(v.r, v.g, v.b, v.a); }
constexpr Pixel kWhite = 0xffffffffu;

// Each pixel of the span times `colour`, channel by channel.
void modulate(Pixel* span, int n, Pixel colour) {
    const Pixel r = channel(colour, 0), g = channel(colour, 1), b = channel(colour, 2), a = channel(colour, 3);
    if (r == 255 && g == 255 && b == 255) {
        for (int i = 0; i < n; ++i) span[i] = (span[i] & 0x00ffffffu) | mul255(span[i] >> 24, a) << 24;
    } else if (r == g && g == b && b == a) {
        for (int i = 0; i < n; ++i) span[i] = scaleRedBlue(span[i], r) | scaleGreenAlpha(span[i], r);
    } else {
        for (int i = 0; i < n; ++i) {
            const Pixel p = span[i];
            span[i] = pack(mul255(channel(p, 0), r), mul255(channel(p, 1), g), mul255(channel(p, 2), b),
                           mul255(p >> 24, a));
        }
    }
}

// One pixel of Normal blending, each channel rounded once:
// rgb = (s * a + d * (255 - a)) / 255, alpha = (a * 255 + d.a * (255 - a)) / 255.
inline Pixel blendPixel(Pixel s, Pixel d) {
    const Pixel sa = s >> 24, k = 255 - sa;
    Pixel out = 0;
    for (int c = 0; c < 4; ++c) {
        const Pixel t = (c == 3 ? sa * 255 : channel(s, c) * sa) + channel(d, c) * k + 128;
        out |= ((t + (t >> 8)) >> 8) << (8 * c);
    }
    return out;
}

#if defined(__SSE2__)
// Two pixels widened to 16 bits a channel, blended as blendPixel does.
inline __m128i blendTwo(__m128i s, __m128i d) {
    const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i k = _mm_sub_epi16(_mm_set1_epi16(255), a);
    // The source's alpha is weighted by 255, its colour by its alpha.
    const __m128i f = _mm_or_si128(_mm_andnot_si128(alphaLane, a), _mm_and_si128(alphaLane, _mm_set1_epi16(255)));
    __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, f), _mm_mullo_epi16(d, k)), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}
#endif

void blendNormal(Pixel* dst, const Pixel* src, int n) {
    int i = 0;
#if defined(__SSE2__)
    // Four at a time; four transparent texels are skipped and four opaque ones copied.
    const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i sa = _mm_and_si128(s, alpha);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xffff) continue;
        auto* out = reinterpret_cast<__m128i*>(dst + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, alpha)) == 0xffff) {
            _mm_storeu_si128(out, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(out);
        const __m128i lo = blendTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = blendTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(out, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        const Pixel s = src[i], sa = s >> 24;
        if (sa == 0) continue;
        dst[i] = sa == 255 ? s : blendPixel(s, dst[i]);
    }
}

void blendAdd(Pixel* dst, const Pixel* src, int n) {
    for (int i = 0; i < n; ++i) {
        const Pixel s = src[i], sa = s >> 24;
        if (sa == 0) continue;
        const Pixel add = scaleRedBlue(s, sa) | scaleGreenAlpha(s, sa), d = dst[i];
        dst[i] = pack(std::min<Pixel>(255, channel(d, 0) + channel(add, 0)),
                      std::min<Pixel>(255, channel(d, 1) + channel(add, 1)),
                      std::min<Pixel>(255, channel(d, 2) + channel(add, 2)), d >> 24);
    }
}

// The part of `area` (all of the surface when absent) on the surface; empty when none.
PixelRect inside(const Surface& s, const std::optional<PixelRect>& area) {
    int x0 = 0, y0 = 0, x1 = s.width, y1 = s.height;
    if (area) {
        x0 = std::max(x0, area->x);
        y0 = std::max(y0, area->y);
        x1 = std::min(x1, area->x + area->width);
        y1 = std::min(y1, area->y + area->height);
    }
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// ---- rasterizing -----------------------------------------------------------------------------

// One drawing call's state: where it draws, what it samples, how it blends.
struct Raster {
    Surface& target;
    PixelRect clip;  // inside the target, not empty
    const Surface* texture;  // nullptr: plain colour
    BlendMode mode;
    std::vector<Pixel>& span;
    std::vector<int>& columns;

    // Puts src[0, n) (the span unless given) over the target's row y from column x on.
    void emit(int y, int x, int n, const Pixel* src = nullptr) {
        if (!src) src = span.data();
        Pixel* dst = target.pixels.data() + static_cast<std::size_t>(y) * target.width + x;
        switch (mode) {
            case BlendMode::None: std::memmove(dst, src, sizeof(Pixel) * n); break;
            case BlendMode::Add: blendAdd(dst, src, n); break;
            default: blendNormal(dst, src, n); break;
        }
    }

    static int texel(float t, int size) {
        const float f = t * static_cast<float>(size);
        if (!(f > 0)) return 0;  // NaN too
        return f >= static_cast<float>(size) ? size - 1 : static_cast<int>(f);
    }

    // An axis-aligned rectangle of one colour, texture coordinate u along x and v along y:
    // u0, v0 at (x0, y0), u1, v1 at (x1, y1).
    void rectangle(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Pixel colour) {
        // The covered centres: x0 <= px + 0.5 < x1, the same rule as the triangles', in the clip.
        auto covered = [](float edge, int lo, int hi) {
            return static_cast<int>(std::clamp(std::ceil(double(edge) - 0.5), double(lo), double(hi)));
        };
        const int px0 = covered(x0, clip.x, clip.x + clip.width), px1 = covered(x1, clip.x, clip.x + clip.width);
        const int py0 = covered(y0, clip.y, clip.y + clip.height), py1 = covered(y1, clip.y, clip.y + clip.height);
        if (px0 >= px1 || py0 >= py1) return;
        const int n = px1 - px0;
        if (!texture) {
            span.assign(n, colour);
            for (int y = py0; y < py1; ++y) emit(y, px0, n);
            return;
        }
        const double dudx = (double(u1) - u0) / (double(x1) - x0), dvdy = (double(v1) - v0) / (double(y1) - y0);
        columns.resize(n);
        for (int i = 0; i < n; ++i)
            columns[i] = texel(static_cast<float>(u0 + (px0 + i + 0.5 - x0) * dudx), texture->width);
        span.resize(n);
        const bool white = colour == kWhite;
        // Unscaled and unflipped along x, a white rectangle blends straight from the texture's rows.
        const bool direct = white && columns[n - 1] - columns[0] == n - 1;
        for (int y = py0; y < py1; ++y) {
            const int ty = texel(static_cast<float>(v0 + (y + 0.5 - y0) * dvdy), texture->height);
            const Pixel* row = texture->pixels.data() + static_cast<std::size_t>(ty) * texture->width;
            if (direct) {
                emit(y, px0, n, row + columns[0]);
                continue;
            }
            for (int i = 0; i < n; ++i) span[i] = row[columns[i]];
            if (!white) modulate(span.data(), n, colour);
            emit(y, px0, n);
        }
    }

    // Two triangles that together cover an axis-aligned rectangle once, in one colour, with u
    // running along x and v along y, drawn as that rectangle; false for any other pair.
    bool rectanglePair(const RenderVertex* v, const int* six) {
        const RenderVertex& first = v[six[0]];
        float x0 = first.x, x1 = first.x, y0 = first.y, y1 = first.y;
        for (int k = 1; k < 6; ++k) {
            x0 = std::min(x0, v[six[k]].x);
            x1 = std::max(x1, v[six[k]].x);
            y0 = std::min(y0, v[six[k]].y);
            y1 = std::max(y1, v[six[k]].y);
        }
        if (!(x1 > x0) || !(y1 > y0) || !std::isfinite(x1 - x0) || !std::isfinite(y1 - y0)) return false;
        const RenderVertex* at[4] = {};  // by corner: bit 0 right, bit 1 bottom
        int missing[2] = {0, 0};         // the corner each triangle leaves out
        for (int t = 0; t < 2; ++t) {
            int seen = 0;
            for (int k = 0; k < 3; ++k) {
                const RenderVertex& p = v[six[3 * t + k]];
                const bool left = p.x == x0, right = p.x == x1, top = p.y == y0, bottom = p.y == y1;
                if ((!left && !right) || (!top && !bottom)) return false;
                if (colourOf(p) != colourOf(first)) return false;
                const int corner = (right ? 1 : 0) | (bottom ? 2 : 0);
                if (seen & (1 << corner)) return false;
                seen |= 1 << corner;
                if (at[corner] && (at[corner]->u != p.u || at[corner]->v != p.v)) return false;
                at[corner] = &p;
            }
            missing[t] = std::countr_zero(static_cast<unsigned>(~seen & 15));
        }
        if ((missing[0] ^ missing[1]) != 3) return false;  // they share the diagonal
        const RenderVertex &tl = *at[0], &tr = *at[1], &bl = *at[2], &br = *at[3];
        if (tr.v != tl.v || bl.u != tl.u || br.u != tr.u || br.v != bl.v) return false;  // turned
        rectangle(x0, y0, x1, y1, tl.u, tl.v, br.u, br.v, colourOf(first));
        return true;
    }

    void triangle(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c);
};

// Positions in 1/256 pixel: exact edge tests in 64 bits for anything within a million pixels.
constexpr int kSubBits = 8;
constexpr double kSub = 1 << kSubBits;
constexpr double kFar = 1 << 20;

std::int64_t fixedOf(float f) { return std::llround(std::clamp(static_cast<double>(f), -kFar, kFar) * kSub); }

void Raster::triangle(const RenderVertex& a0, const RenderVertex& b0, const RenderVertex& c0) {
    for (const RenderVertex* p : {&a0, &b0, &c0})
        if (!std::isfinite(p->x) || !std::isfinite(p->y)) return;
    const RenderVertex* a = &a0;
    const RenderVertex* b = &b0;
    const RenderVertex* c = &c0;
    std::int64_t ax = fixedOf(a->x), ay = fixedOf(a->y), bx = fixedOf(b->x), by = fixedOf(b->y);
    std::int64_t cx = fixedOf(c->x), cy = fixedOf(c->y);
    std::int64_t area = (cx - ax) * (by - ay) - (cy - ay) * (bx - ax);
    if (area == 0) return;
    if (area < 0) {  // either winding draws; make the inside the positive side of every edge
        std::swap(b, c);
        std::swap(bx, cx);
        std::swap(by, cy);
    }

    // Bounding box of the covered centres, in the clip.
    const auto lo = [](std::int64_t v) { return static_cast<int>(std::floor(double(v) / kSub - 0.5)); };
    const auto hi = [](std::int64_t v) { return static_cast<int>(std::ceil(double(v) / kSub - 0.5)); };
    const int bx0 = std::max(clip.x, lo(std::min({ax, bx, cx})));
    const int bx1 = std::min(clip.x + clip.width - 1, hi(std::max({ax, bx, cx})));
    const int by0 = std::max(clip.y, lo(std::min({ay, by, cy})));
    const int by1 = std::min(clip.y + clip.height - 1, hi(std::max({ay, by, cy})));
    if (bx0 > bx1 || by0 > by1) return;

    // Edge p -> q: e(P) = (P.x - p.x) * (q.y - p.y) - (P.y - p.y) * (q.x - p.x), positive inside.
    // A centre exactly on an edge is inside only for a left edge (going down) or a top one.
    struct Edge {
        std::int64_t atRowStart, stepX, stepY;
    };
    const std::int64_t startX = (2 * std::int64_t(bx0) + 1) << (kSubBits - 1);
    const std::int64_t startY = (2 * std::int64_t(by0) + 1) << (kSubBits - 1);
    auto edge = [&](std::int64_t px, std::int64_t py, std::int64_t qx, std::int64_t qy) {
        const std::int64_t dx = qx - px, dy = qy - py;
        const bool topLeft = dy > 0 || (dy == 0 && dx < 0);
        return Edge{(startX - px) * dy - (startY - py) * dx - (topLeft ? 0 : 1), dy << kSubBits, -(dx << kSubBits)};
    };
    Edge edges[3] = {edge(ax, ay, bx, by), edge(bx, by, cx, cy), edge(cx, cy, ax, ay)};

    // Texture coordinates and colour as planes over the screen, from the unrounded vertices.
    const double ex1 = double(b->x) - a->x, ey1 = double(b->y) - a->y;
    const double ex2 = double(c->x) - a->x, ey2 = double(c->y) - a->y;
    const double det = ex1 * ey2 - ex2 * ey1;
    struct Plane {
        double at0, ddx, ddy;  // value at vertex a; change per pixel along x and y
        double at(double x, double y) const { return at0 + ddx * x + ddy * y; }
    };
    auto plane = [&](double va, double vb, double vc) {
        const double d1 = vb - va, d2 = vc - va;
        return det == 0 ? Plane{va, 0, 0} : Plane{va, (d1 * ey2 - d2 * ey1) / det, (d2 * ex1 - d1 * ex2) / det};
    };
    const Plane pu = plane(a->u, b->u, c->u), pv = plane(a->v, b->v, c->v);
    const Pixel ca = colourOf(*a);
    const bool oneColour = ca == colourOf(*b) && ca == colourOf(*c);
    Plane pc[4] = {};
    if (!oneColour) {
        const RenderVertex* vs[3] = {a, b, c};
        auto channelPlane = [&](std::uint8_t RenderVertex::*m) { return plane(vs[0]->*m, vs[1]->*m, vs[2]->*m); };
        pc[0] = channelPlane(&RenderVertex::r);
        pc[1] = channelPlane(&RenderVertex::g);
        pc[2] = channelPlane(&RenderVertex::b);
        pc[3] = channelPlane(&RenderVertex::a);
    }

    span.resize(bx1 - bx0 + 1);
    for (int y = by0; y <= by1; ++y) {
        // Inside is convex: one run of columns per row, where each edge's e(x) = e0 + step * (x - bx0)
        // is not negative, found exactly in whole numbers.
        const std::int64_t width = bx1 - bx0;
        std::int64_t from = 0, to = width;
        for (const Edge& edge : edges) {
            const std::int64_t e0 = edge.atRowStart + edge.stepY * (y - by0), step = edge.stepX;
            if (step > 0) {
                if (e0 < 0) from = std::max(from, (-e0 + step - 1) / step);
            } else if (step < 0) {
                to = std::min(to, e0 < 0 ? -1 : e0 / -step);
            } else if (e0 < 0) {
                to = -1;
            }
        }
        if (from > to) continue;
        const int first = bx0 + static_cast<int>(from);
        const int n = static_cast<int>(to - from) + 1;

        const double fx = first + 0.5 - a->x, fy = y + 0.5 - a->y;
        if (texture) {
            // Each pixel's coordinates from the run's start, not summed step by step: a sum drifts
            // over a wide run, and at a picture's edge that samples its neighbour in the atlas.
            const float u = static_cast<float>(pu.at(fx, fy)), v = static_cast<float>(pv.at(fx, fy));
            const float du = static_cast<float>(pu.ddx), dv = static_cast<float>(pv.ddx);
            const int w = texture->width, h = texture->height;
            for (int i = 0; i < n; ++i) {
                const float k = static_cast<float>(i);
                span[i] = texture->pixels[static_cast<std::size_t>(texel(v + dv * k, h)) * w + texel(u + du * k, w)];
            }
            if (oneColour && ca != kWhite) modulate(span.data(), n, ca);
        } else if (oneColour) {
            std::fill_n(span.begin(), n, ca);
        } else {
            std::fill_n(span.begin(), n, kWhite);
        }
        if (!oneColour) {
            float ch[4], step[4];
            for (int k = 0; k < 4; ++k) {
                ch[k] = static_cast<float>(pc[k].at(fx, fy));
                step[k] = static_cast<float>(pc[k].ddx);
            }
            for (int i = 0; i < n; ++i) {
                Pixel colour = 0;
                for (int k = 0; k < 4; ++k) {
                    const long c8 = std::lround(std::clamp(ch[k], 0.0f, 255.0f));
                    colour |= static_cast<Pixel>(c8) << (8 * k);
                    ch[k] += step[k];
                }
                modulate(&span[i], 1, colour);
            }
        }
        emit(y, first, n);
    }
}

}  // namespace

// ---- making ----------------------------------------------------------------------------------

std::shared_ptr<SoftwareRenderBackend> SoftwareRenderBackend::adopt(std::shared_ptr<SoftwareRenderBackend> backend) {
    backend->makeCurrent();
    return backend;
}

std::shared_ptr<SoftwareRenderBackend> SoftwareRenderBackend::createForWindow(SDL_Window* window) {
    if (!window) {
        PlatformLog::error("SoftwareRenderBackend: no window");
        return nullptr;
    }
    // The frames are finished in memory: the window's framebuffer should be the system's own
    // (shared memory on X11), not one SDL would emulate with a GPU renderer of its own.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(window)) {
        logSdlError("the window has no framebuffer");
        return nullptr;
    }
    return adopt(std::shared_ptr<SoftwareRenderBackend>(new SoftwareRenderBackend(window)));
}

std::shared_ptr<SoftwareRenderBackend> SoftwareRenderBackend::createHeadless(int width, int height) {
    if (width < 1 || height < 1) {
        PlatformLog::error("SoftwareRenderBackend: headless size below 1 pixel");
        return nullptr;
    }
    std::shared_ptr<SoftwareRenderBackend> backend(new SoftwareRenderBackend(nullptr));
    backend->screen_.width = width;
    backend->screen_.height = height;
    backend->screen_.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    return adopt(std::move(backend));
}

// ---- textures --------------------------------------------------------------------------------

RenderBackend::TextureId SoftwareRenderBackend::createTexture(const Bitmap& pixels) {
    if (!pixels.complete()) {
        PlatformLog::warning("SoftwareRenderBackend: texture from an empty or incomplete bitmap");
        return kNoTexture;
    }
    Surface s{pixels.width, pixels.height, std::vector<Pixel>(static_cast<std::size_t>(pixels.width) * pixels.height)};
    std::memcpy(s.pixels.data(), pixels.rgba.data(), s.pixels.size() * sizeof(Pixel));
    const TextureId id = nextTextureId++;
    textures_.emplace(id, std::move(s));
    return id;
}

RenderBackend::TextureId SoftwareRenderBackend::createTargetTexture(int width, int height) {
    if (width < 1 || height < 1) {
        PlatformLog::warning("SoftwareRenderBackend: target texture below 1 pixel");
        return kNoTexture;
    }
    const TextureId id = nextTextureId++;
    textures_.emplace(id, Surface{width, height, std::vector<Pixel>(static_cast<std::size_t>(width) * height, 0)});
    return id;
}

void SoftwareRenderBackend::updateTexture(TextureId texture, const Bitmap& pixels, const std::optional<PixelRect>& area) {
    Surface* s = surface(texture);
    if (!s) return;
    if (pixels.width != s->width || pixels.height != s->height || !pixels.complete()) {
        PlatformLog::warning("SoftwareRenderBackend: update with pixels of another size; ignored");
        return;
    }
    const PixelRect r = inside(*s, area);
    for (int y = r.y; y < r.y + r.height && r.width > 0; ++y)
        std::memcpy(s->pixels.data() + static_cast<std::size_t>(y) * s->width + r.x, pixels.pixel(r.x, y),
                    sizeof(Pixel) * r.width);
}

void SoftwareRenderBackend::destroyTexture(TextureId texture) {
    if (target_ == texture && texture != kNoTexture) setTarget(kNoTexture);
    textures_.erase(texture);
}

bool SoftwareRenderBackend::hasTexture(TextureId texture) const { return textures_.count(texture) != 0; }

Surface* SoftwareRenderBackend::surface(TextureId texture) {
    auto it = textures_.find(texture);
    return it == textures_.end() ? nullptr : &it->second;
}

// ---- target ----------------------------------------------------------------------------------

void SoftwareRenderBackend::setTarget(TextureId target) {
    if (target != kNoTexture && !surface(target)) {
        PlatformLog::warning("SoftwareRenderBackend: unknown target texture; drawing to the screen");
        target = kNoTexture;
    }
    target_ = target;
    clip_.reset();  // every target starts unclipped
}

void SoftwareRenderBackend::windowSize(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
    width = std::max(width, 1);
    height = std::max(height, 1);
}

Surface& SoftwareRenderBackend::targetSurface() {
    if (target_ != kNoTexture) return *surface(target_);
    if (window_) {
        // A resized window gets a screen of its new size, to be drawn whole.
        int w = 0, h = 0;
        windowSize(w, h);
        if (w != screen_.width || h != screen_.height) {
            screen_.width = w;
            screen_.height = h;
            screen_.pixels.assign(static_cast<std::size_t>(w) * h, 0xff000000u);
        }
    }
    return screen_;
}

void SoftwareRenderBackend::outputSize(int& width, int& height) const {
    if (target_ == kNoTexture && window_) return windowSize(width, height);
    const Surface& s = target_ != kNoTexture ? textures_.at(target_) : screen_;
    width = s.width;
    height = s.height;
}

void SoftwareRenderBackend::clear(std::uint32_t color, double alpha) {
    const auto a = static_cast<Pixel>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    Surface& s = targetSurface();
    std::fill(s.pixels.begin(), s.pixels.end(), pack(color >> 16 & 255, color >> 8 & 255, color & 255, a));
}

void SoftwareRenderBackend::setClip(const std::optional<PixelRect>& clip) { clip_ = clip; }

// ---- drawing ---------------------------------------------------------------------------------

void SoftwareRenderBackend::drawTriangles(TextureId texture, const RenderVertex* vertices, int vertexCount,
                                          const int* indices, int indexCount, BlendMode blendMode) {
    if (!vertices || vertexCount <= 0 || !indices || indexCount <= 0) return;
    if (blendMode == BlendMode::Erase) return;  // RenderTexture composes erasing itself
    const Surface* source = nullptr;
    if (texture != kNoTexture) {
        source = surface(texture);
        if (!source) return;
    }
    Surface& target = targetSurface();
    const PixelRect clip = inside(target, clip_);
    if (clip.isEmpty()) return;
    Raster raster{target, clip, source, blendMode, span_, columns_};
    auto valid = [vertexCount](int k) { return k >= 0 && k < vertexCount; };
    for (int i = 0; i + 2 < indexCount; i += 3) {
        if (!valid(indices[i]) || !valid(indices[i + 1]) || !valid(indices[i + 2])) continue;
        if (i + 5 < indexCount && valid(indices[i + 3]) && valid(indices[i + 4]) && valid(indices[i + 5]) &&
            raster.rectanglePair(vertices, indices + i)) {
            i += 3;
            continue;
        }
        raster.triangle(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]);
    }
}

Bitmap SoftwareRenderBackend::readPixels(const std::optional<PixelRect>& area) {
    const Surface& s = targetSurface();
    const PixelRect r = inside(s, area);
    if (r.isEmpty()) return {};
    Bitmap bitmap;
    bitmap.width = r.width;
    bitmap.height = r.height;
    bitmap.rgba.resize(static_cast<std::size_t>(r.width) * r.height * 4);
    for (int y = 0; y < r.height; ++y)
        std::memcpy(bitmap.pixel(0, y), s.pixels.data() + static_cast<std::size_t>(r.y + y) * s.width + r.x,
                    sizeof(Pixel) * r.width);
    return bitmap;
}

void SoftwareRenderBackend::present() {
    if (!window_) return;
    SDL_Surface* frame = SDL_GetWindowSurface(window_);
    if (!frame) {
        logSdlError("the window has no framebuffer");
        return;
    }
    const int w = std::min(frame->w, screen_.width), h = std::min(frame->h, screen_.height);
    if (w <= 0 || h <= 0) return;
    if (SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) != 0) return;
    const int converted = SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, screen_.pixels.data(),
                                            screen_.width * static_cast<int>(sizeof(Pixel)), frame->format->format,
                                            frame->pixels, frame->pitch);
    if (SDL_MUSTLOCK(frame)) SDL_UnlockSurface(frame);
    if (converted != 0 || SDL_UpdateWindowSurface(window_) != 0) {
        static bool warned = false;
        if (!warned) {
            logSdlError("cannot show the frame");
            warned = true;
        }
    }
}

}  // namespace platform
