/*
 * Turns paths into pixels in two steps: coverage measures how much of each pixel a device-space
 * path fills, and composite lays a paint over the image by that measure. fill, stroke and clip all
 * put the path through the current matrix and share coverage; clip keeps the result as a mask
 * instead of painting. Whole canvases go through blendOver, which draw, shadow and drawTransformed
 * rely on. Both routes multiply by the clip mask, while blur, fade, desaturate and clear change
 * the whole image regardless of it. Colours stay multiplied by alpha until toRGBA8 divides it out.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

constexpr int kSubScanlines = 16;

// A polygon side stored with y0 < y1; dir keeps the direction it had, 1 for rising y and -1 for
// falling, which the winding count needs.
struct Edge {
    double x0, y0, x1, y1;
    int dir;
};

// Shoelace sum: the square (0,0), (1,0), (1,1), (0,1) gives +1, and the same points reversed give
// -1. An empty list gives 0.
double signedArea(const std::vector<Vec2>& p) {
    double s = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % p.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return s / 2;
}

// Gives every piece of a stroke the same winding sign, so overlapping pieces add up under NonZero
// and cannot cancel to a hole.
std::vector<Vec2> oriented(std::vector<Vec2> p) {
    if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
    return p;
}

// Box blur of one channel line with a running sum; outside the line counts as empty.
void boxLine(const float* in, float* out, int n, int stride, int r) {
    double sum = 0;
    const double norm = 1.0 / (2 * r + 1);
    for (int i = -r; i <= r; ++i)
        if (i >= 0 && i < n) sum += in[i * stride];
    for (int i = 0; i < n; ++i) {
        out[i * stride] = static_cast<float>(sum * norm);
        const int add = i + r + 1, sub = i - r;
        if (add < n) sum += in[add * stride];
        if (sub >= 0) sum -= in[sub * stride];
    }
}

}  // namespace

// A size of at least 1 keeps full-size masks non-empty, which matters because an empty _clip means
// no clip.
Canvas::Canvas(int width, int height)
    : _w(std::max(1, width)), _h(std::max(1, height)), _px(static_cast<size_t>(_w) * _h * 4, 0.f) {}

// Copies the matrix and the whole clip mask. Both stacks grow and shrink together, so restore
// needs to test only one, and an extra restore does nothing.
void Canvas::save() {
    _stack.push_back(_m);
    _clipStack.push_back(_clip);
}

void Canvas::restore() {
    if (_stack.empty()) return;
    _m = _stack.back();
    _stack.pop_back();
    _clip = _clipStack.back();
    _clipStack.pop_back();
}

// The new step goes ahead of the current matrix, here and in scale and rotate, so the order of the
// calls matters.
void Canvas::translate(double x, double y) { _m = Affine::translate(x, y).then(_m); }
void Canvas::scale(double sx, double sy) { _m = Affine::scaling(sx, sy).then(_m); }
void Canvas::rotate(double r) { _m = Affine::rotation(r).then(_m); }

std::vector<float> Canvas::coverage(const Path& path, FillRule rule, int& bx0, int& by0, int& bx1, int& by1) const {
    std::vector<Edge> edges;
    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    for (const auto& poly : path.polygons()) {
        const size_t n = poly.size();
        if (n < 2) continue;
        for (size_t i = 0; i < n; ++i) {
            const Vec2 a = poly[i], b = poly[(i + 1) % n];
            minX = std::min(minX, a.x);
            maxX = std::max(maxX, a.x);
            minY = std::min(minY, a.y);
            maxY = std::max(maxY, a.y);
            // Horizontal sides never cross a sub-scanline, and skipping them avoids a division by
            // zero below. They have already counted towards the bounds.
            if (a.y == b.y) continue;
            if (a.y < b.y) edges.push_back({a.x, a.y, b.x, b.y, 1});
            else edges.push_back({b.x, b.y, a.x, a.y, -1});
        }
    }
    bx0 = std::max(0, static_cast<int>(std::floor(minX)));
    by0 = std::max(0, static_cast<int>(std::floor(minY)));
    bx1 = std::min(_w, static_cast<int>(std::ceil(maxX)) + 1);
    by1 = std::min(_h, static_cast<int>(std::ceil(maxY)) + 1);
    // An equal pair of bounds and an empty result tell callers there is nothing to draw; loops
    // over the box then run zero times.
    if (edges.empty() || bx1 <= bx0 || by1 <= by0) {
        bx1 = bx0;
        by1 = by0;
        return {};
    }
    // Sorting by top lets next move forward only, as sy rises. The active list points into edges,
    // so edges must not change after this.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    const int bw = bx1 - bx0, bh = by1 - by0;
    std::vector<float> cov(static_cast<size_t>(bw) * bh, 0.f);
    std::vector<const Edge*> active;
    std::vector<std::pair<double, int>> xs;
    size_t next = 0;
    const float w = 1.f / kSubScanlines;
    for (int y = by0; y < by1; ++y) {
        float* row = &cov[static_cast<size_t>(y - by0) * bw];
        for (int s = 0; s < kSubScanlines; ++s) {
            // Samples lie at the middle of each strip: row 5 is sampled at 5.03125, 5.09375 and so
            // on.
            const double sy = y + (s + 0.5) / kSubScanlines;
            while (next < edges.size() && edges[next].y0 <= sy) active.push_back(&edges[next++]);
            // An edge counts while y0 <= sy < y1, so a vertex shared by two sides of a rising
            // outline is crossed once, not twice.
            active.erase(std::remove_if(active.begin(), active.end(), [sy](const Edge* e) { return e->y1 <= sy; }),
                         active.end());
            xs.clear();
            for (const Edge* e : active) {
                if (e->y0 > sy) continue;
                const double t = (sy - e->y0) / (e->y1 - e->y0);
                xs.push_back({e->x0 + (e->x1 - e->x0) * t, e->dir});
            }
            if (xs.size() < 2) continue;
            std::sort(xs.begin(), xs.end());
            int winding = 0;
            for (size_t i = 0; i + 1 < xs.size(); ++i) {
                // Crossings at 0, 2, 4, 6 with directions 1, 1, -1, -1 give windings 1, 2, 1
                // between them. NonZero fills 0 to 6, while EvenOdd leaves out 2 to 4.
                winding += xs[i].second;
                const bool inside = rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0;
                if (!inside) continue;
                double xa = std::clamp(xs[i].first, static_cast<double>(bx0), static_cast<double>(bx1));
                double xb = std::clamp(xs[i + 1].first, static_cast<double>(bx0), static_cast<double>(bx1));
                if (xb <= xa) continue;
                const int ia = static_cast<int>(std::floor(xa)), ib = static_cast<int>(std::floor(xb));
                if (ia == ib) {
                    if (ia < bx1) row[ia - bx0] += static_cast<float>(xb - xa) * w;
                    continue;
                }
                // A span from 2.25 to 4.5 adds 0.75, 1 and 0.5 of a strip's weight to pixels 2, 3
                // and 4.
                row[ia - bx0] += static_cast<float>(ia + 1 - xa) * w;
                for (int k = ia + 1; k < ib; ++k) row[k - bx0] += w;
                // A span clamped to bx1 has ib one past the end of the row, so the test prevents a
                // write outside it.
                if (ib < bx1) row[ib - bx0] += static_cast<float>(xb - ib) * w;
            }
        }
    }
    return cov;
}

void Canvas::composite(const std::vector<float>& cov, int x0, int y0, int x1, int y1, const Paint& paint) {
    const int bw = x1 - x0;
    const bool flat = paint.kind == Paint::Kind::Solid;
    const Color flatColor = paint.color;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float c = std::min(cov[static_cast<size_t>(y - y0) * bw + (x - x0)], 1.f);
            // The mask covers the whole canvas and is indexed by canvas position, unlike cov,
            // which is indexed from the box corner.
            if (!_clip.empty()) c *= _clip[static_cast<size_t>(y) * _w + x];
            if (c <= 0.f) continue;
            const Color col = flat ? flatColor : paint.at(x + 0.5, y + 0.5);
            const float a = col.a * c;
            if (a <= 0.f) continue;
            float* d = &_px[(static_cast<size_t>(y) * _w + x) * 4];
            const float k = 1 - a;
            // The paint colour is not yet multiplied by alpha, so that happens here. Alpha 0.5 at
            // half coverage gives a = 0.25, and the old pixel keeps 0.75.
            d[0] = col.r * a + d[0] * k;
            d[1] = col.g * a + d[1] * k;
            d[2] = col.b * a + d[2] * k;
            d[3] = a + d[3] * k;
        }
}

void Canvas::fill(const Path& path, const Paint& paint, FillRule rule) {
    int x0, y0, x1, y1;
    const auto cov = coverage(path.transformed(_m), rule, x0, y0, x1, y1);
    if (cov.empty()) return;
    composite(cov, x0, y0, x1, y1, paint.transformed(_m));
}

Path Canvas::strokeOutline(const Path& path, double width) const {
    Path out;
    const double hw = width / 2;
    // Larger discs get more sides: a half width of 5 gives 15, while 2 is raised to 8 and 20 is
    // held to 40.
    const int n = std::clamp(static_cast<int>(hw * 3), 8, 40);
    auto disc = [&](Vec2 c) {
        std::vector<Vec2> p;
        for (int i = 0; i < n; ++i) p.push_back({c.x + hw * std::cos(2 * kPi * i / n), c.y + hw * std::sin(2 * kPi * i / n)});
        out.polygon(oriented(p));
    };
    const auto& polys = path.polygons();
    const auto& closed = path.closedFlags();
    for (size_t k = 0; k < polys.size(); ++k) {
        const auto& poly = polys[k];
        const size_t m = poly.size();
        if (m == 0) continue;
        // An open line of m points has m - 1 segments; a closed one also joins the last point to
        // the first.
        const size_t segs = closed[k] ? m : m - 1;
        for (size_t i = 0; i < segs; ++i) {
            const Vec2 a = poly[i], b = poly[(i + 1) % m];
            const Vec2 d = b - a;
            const double len = length(d);
            // Repeated points have no direction to divide by. The vertex discs still cover them,
            // so a single point strokes as a dot.
            if (len < 1e-9) continue;
            const Vec2 nrm{-d.y / len * hw, d.x / len * hw};
            out.polygon(oriented({a + nrm, b + nrm, b - nrm, a - nrm}));
        }
        // Round joins at every vertex: even a slight turn would leave a sliver between
        // the two segments' rectangles on the outer side of a wide stroke.
        for (size_t i = 0; i < m; ++i) disc(poly[i]);
    }
    return out;
}

void Canvas::stroke(const Path& path, double width, const Paint& paint) {
    const Path device = path.transformed(_m);
    // The path is widened after the transform, so the line is equally thick in all directions even
    // when x and y scale differently.
    const Path outline = strokeOutline(device, width * _m.scale());
    int x0, y0, x1, y1;
    const auto cov = coverage(outline, FillRule::NonZero, x0, y0, x1, y1);
    if (cov.empty()) return;
    composite(cov, x0, y0, x1, y1, paint.transformed(_m));
}

void Canvas::fillOutlined(const Path& path, const Paint& paint, Color outline, double outlineWidth) {
    // Half of a stroke falls inside the shape, hence the doubling: width 3 strokes 6, and the fill
    // then covers the inner 3. A translucent fill lets that inner part show.
    stroke(path, outlineWidth * 2, outline);
    fill(path, paint);
}

void Canvas::shadow(const Path& path, Color c, double blurRadius, double dx, double dy) {
    Canvas layer(_w, _h);
    // The offset passes through the current matrix, but the blur radius is in device pixels. The
    // layer has no clip; this canvas's clip applies in draw, after the blur.
    layer._m = Affine::translate(dx, dy).then(_m);
    layer.fill(path, c);
    layer.blur(blurRadius);
    draw(layer, 0, 0);
}

void Canvas::clip(const Path& path) {
    int x0, y0, x1, y1;
    const auto cov = coverage(path.transformed(_m), FillRule::NonZero, x0, y0, x1, y1);
    // Starts at zero, so a path that covers nothing leaves a full mask of zeros that blocks all
    // drawing.
    std::vector<float> mask(static_cast<size_t>(_w) * _h, 0.f);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            mask[static_cast<size_t>(y) * _w + x] = std::min(cov[static_cast<size_t>(y - y0) * (x1 - x0) + (x - x0)], 1.f);
    if (!_clip.empty())
        for (size_t i = 0; i < mask.size(); ++i) mask[i] *= _clip[i];
    _clip = std::move(mask);
}

void Canvas::resetClip() { _clip.clear(); }

void Canvas::blur(double radius) {
    // Three box passes come close to a Gaussian. A radius of 10 gives r = 5, a window of 11
    // samples; the smallest window is 3.
    const int r = std::max(1, static_cast<int>(std::lround(radius / 2)));
    std::vector<float> tmp(_px.size());
    for (int pass = 0; pass < 3; ++pass) {
        // Rows go from _px to tmp and columns back again, so each pass ends with its result in
        // _px.
        for (int y = 0; y < _h; ++y)
            for (int ch = 0; ch < 4; ++ch)
                boxLine(&_px[static_cast<size_t>(y) * _w * 4 + ch], &tmp[static_cast<size_t>(y) * _w * 4 + ch], _w, 4, r);
        for (int x = 0; x < _w; ++x)
            for (int ch = 0; ch < 4; ++ch)
                boxLine(&tmp[static_cast<size_t>(x) * 4 + ch], &_px[static_cast<size_t>(x) * 4 + ch], _h, _w * 4, r);
    }
}

void Canvas::draw(const Canvas& src, int ox, int oy, float opacity) {
    for (int y = 0; y < src._h; ++y) {
        const int dy = y + oy;
        if (dy < 0 || dy >= _h) continue;
        for (int x = 0; x < src._w; ++x) {
            const int dx = x + ox;
            if (dx < 0 || dx >= _w) continue;
            blendOver(dx, dy, &src._px[(static_cast<size_t>(y) * src._w + x) * 4], opacity);
        }
    }
}

void Canvas::drawTransformed(const Canvas& src, float opacity) {
    // Corners go forward to find the area to visit; each pixel there goes back through the inverse
    // to find its source, so enlarging leaves no gaps.
    const Affine inv = _m.inverse();
    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    for (Vec2 p : {Vec2{0, 0}, Vec2{static_cast<double>(src._w), 0}, Vec2{0, static_cast<double>(src._h)},
                   Vec2{static_cast<double>(src._w), static_cast<double>(src._h)}}) {
        const Vec2 q = _m.apply(p);
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(minX))), x1 = std::min(_w, static_cast<int>(std::ceil(maxX)) + 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(minY))), y1 = std::min(_h, static_cast<int>(std::ceil(maxY)) + 1);
    auto texel = [&](int x, int y, int ch) -> float {
        // Texels outside the source are transparent, so its borders fade out smoothly.
        if (x < 0 || y < 0 || x >= src._w || y >= src._h) return 0.f;
        return src._px[(static_cast<size_t>(y) * src._w + x) * 4 + ch];
    };
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Vec2 u = inv.apply({x + 0.5, y + 0.5});
            // Texel centres lie at half positions. Under the identity, pixel 3 maps to 3.5, then
            // 3, and reads texel 3 unmixed.
            const double fx = u.x - 0.5, fy = u.y - 0.5;
            const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
            const float tx = static_cast<float>(fx - ix), ty = static_cast<float>(fy - iy);
            float s[4];
            for (int ch = 0; ch < 4; ++ch) {
                const float top = texel(ix, iy, ch) * (1 - tx) + texel(ix + 1, iy, ch) * tx;
                const float bot = texel(ix, iy + 1, ch) * (1 - tx) + texel(ix + 1, iy + 1, ch) * tx;
                s[ch] = top * (1 - ty) + bot * ty;
            }
            blendOver(x, y, s, opacity);
        }
}

void Canvas::blendOver(int x, int y, const float* s, float opacity) {
    float c = opacity;
    if (!_clip.empty()) c *= _clip[static_cast<size_t>(y) * _w + x];
    const float a = s[3] * c;
    if (a <= 0.f) return;
    float* d = &_px[(static_cast<size_t>(y) * _w + x) * 4];
    const float k = 1 - a;
    // The source is already multiplied by alpha, so its colour is scaled by c alone; using a would
    // apply alpha twice.
    for (int ch = 0; ch < 3; ++ch) d[ch] = s[ch] * c + d[ch] * k;
    d[3] = a + d[3] * k;
}

void Canvas::clear() { std::fill(_px.begin(), _px.end(), 0.f); }

void Canvas::desaturate(float amount) {
    for (size_t i = 0; i < _px.size(); i += 4) {
        // The weights add up to 1, so grey stays unchanged. Alpha is left alone. Opaque red at
        // amount 0.5 becomes 0.65, 0.15, 0.15.
        const float l = _px[i] * 0.3f + _px[i + 1] * 0.59f + _px[i + 2] * 0.11f;
        for (int ch = 0; ch < 3; ++ch) _px[i + ch] += (l - _px[i + ch]) * amount;
    }
}

void Canvas::fade(float opacity) {
    // Scaling colour along with alpha keeps the pixels premultiplied.
    for (auto& v : _px) v *= opacity;
}

std::vector<uint8_t> Canvas::toRGBA8() const {
    std::vector<uint8_t> out(_px.size());
    for (size_t i = 0; i < _px.size(); i += 4) {
        const float a = std::clamp(_px[i + 3], 0.f, 1.f);
        // Fully transparent pixels have no colour to recover, and this avoids dividing by zero.
        // Otherwise a stored 0.25 at alpha 0.5 becomes 0.5, written as 128.
        if (a <= 0.f) {
            out[i] = out[i + 1] = out[i + 2] = out[i + 3] = 0;
            continue;
        }
        for (int ch = 0; ch < 3; ++ch)
            out[i + ch] = static_cast<uint8_t>(std::lround(std::clamp(_px[i + ch] / a, 0.f, 1.f) * 255));
        out[i + 3] = static_cast<uint8_t>(std::lround(a * 255));
    }
    return out;
}

}  // namespace art
