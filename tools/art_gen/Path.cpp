/*
 * Builds outlines as lists of points: curves are cut into short straight pieces as they are added,
 * and only the points are kept. _polys and _closed run in parallel, one flag per polygon, so they
 * must grow together. _open tells whether the last polygon still takes points, and _cur is the
 * pen. The line and curve methods extend that polygon, while shapes such as ellipse and roundRect
 * push finished ones. Transforming moves the stored points without cutting the curves again, so
 * strong enlargement shows the pieces.
 */
#include "Path.h"

#include <algorithm>

namespace art {

namespace {
// Aims at one piece per 1.2 units, with at least 6 and at most 400. A circle of radius 10 is about
// 62.8 round and gets 52.
int segmentsFor(double approxLength) { return std::clamp(static_cast<int>(approxLength / 1.2), 6, 400); }

// The curve runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only set the directions at those ends.
Vec2 catmull(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, double t, double tension) {
    // Hermite form with tangents scaled by `tension`.
    const Vec2 m1 = (p2 - p0) * tension, m2 = (p3 - p1) * tension;
    const double t2 = t * t, t3 = t2 * t;
    const double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    return p1 * h00 + m1 * h10 + p2 * h01 + m2 * h11;
}
}  // namespace

// The result applies this transform first and o second, and the order matters: moving by 10 and
// then scaling by 2 gives an offset of 20, the other way round 10.
Affine Affine::then(const Affine& o) const {
    return {o.a * a + o.c * b, o.b * a + o.d * b, o.a * c + o.c * d, o.b * c + o.d * d, o.a * e + o.c * f + o.e,
            o.b * e + o.d * f + o.f};
}

// A transform that flattens everything has no inverse; a default Affine is returned instead of
// dividing by nearly zero.
Affine Affine::inverse() const {
    const double det = a * d - b * c;
    if (std::fabs(det) < 1e-12) return {};
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * e + ic * f), -(ib * e + id * f)};
}

Affine Affine::rotation(double r) {
    const double cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

// After close or a finished shape, drawing goes on in a new polygon that starts at the pen.
// polygon does not move the pen, so it may still be where an earlier line ended.
void Path::ensureOpen() {
    if (!_open) {
        _polys.push_back({_cur});
        _closed.push_back(false);
        _open = true;
    }
}

Path& Path::moveTo(double x, double y) {
    _cur = {x, y};
    _polys.push_back({_cur});
    _closed.push_back(false);
    _open = true;
    return *this;
}

Path& Path::lineTo(double x, double y) {
    ensureOpen();
    _cur = {x, y};
    _polys.back().push_back(_cur);
    return *this;
}

Path& Path::quadTo(double cx, double cy, double x, double y) {
    ensureOpen();
    const Vec2 p0 = _cur, c{cx, cy}, p1{x, y};
    // The length over the control point is never shorter than the curve, so the pieces do not come
    // out too few below the limit of 400. Counting starts at 1 because the start point is already
    // stored.
    const int n = segmentsFor(length(c - p0) + length(p1 - c));
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n, u = 1 - t;
        _polys.back().push_back(p0 * (u * u) + c * (2 * u * t) + p1 * (t * t));
    }
    _cur = p1;
    return *this;
}

Path& Path::cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    ensureOpen();
    const Vec2 p0 = _cur, c1{c1x, c1y}, c2{c2x, c2y}, p1{x, y};
    const int n = segmentsFor(length(c1 - p0) + length(c2 - c1) + length(p1 - c2));
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n, u = 1 - t;
        _polys.back().push_back(p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p1 * (t * t * t));
    }
    _cur = p1;
    return *this;
}

// Only the flag marks the polygon as closed; the first point is not repeated, and the pen stays
// where it was.
Path& Path::close() {
    if (_open) {
        _closed.back() = true;
        _open = false;
    }
    return *this;
}

Path& Path::ellipse(double cx, double cy, double rx, double ry) {
    const int n = segmentsFor(2 * kPi * std::max(rx, ry));
    Polygon p;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n;
        p.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return polygon(p);
}

Path& Path::rect(double x, double y, double w, double h) {
    return polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

Path& Path::roundRect(double x, double y, double w, double h, double r) {
    // The radius cannot exceed half the shorter side: a 16 by 20 rectangle with radius 8 gets
    // fully round ends.
    r = std::clamp(r, 0.0, std::min(w, h) / 2);
    if (r <= 0) return rect(x, y, w, h);
    Polygon p;
    const int n = std::max(4, segmentsFor(kPi * r / 2));
    const Vec2 centres[4] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
    // Corners go top right, bottom right, bottom left, top left, each a quarter turn. The straight
    // sides appear by joining one corner's last point to the next one's first.
    for (int k = 0; k < 4; ++k) {
        const double a0 = -kPi / 2 + k * kPi / 2;
        for (int i = 0; i <= n; ++i) {
            const double a = a0 + (kPi / 2) * i / n;
            p.push_back({centres[k].x + r * std::cos(a), centres[k].y + r * std::sin(a)});
        }
    }
    return polygon(p);
}

Path& Path::polygon(const std::vector<Vec2>& points) {
    _polys.push_back(points);
    _closed.push_back(true);
    _open = false;
    return *this;
}

Path& Path::star(double cx, double cy, int n, double outer, double inner, double rotation, double round) {
    std::vector<Vec2> pts;
    // Outer and inner points alternate, starting with an outer tip straight up; five tips give ten
    // points 36 degrees apart.
    for (int i = 0; i < 2 * n; ++i) {
        const double a = rotation - kPi / 2 + kPi * i / n;
        const double r = (i % 2 == 0) ? outer : inner;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    if (round <= 0) return polygon(pts);
    return roundedCorners(pts, round);
}

Path& Path::roundPolygon(double cx, double cy, int n, double r, double rotation, double round) {
    std::vector<Vec2> pts;
    for (int i = 0; i < n; ++i) {
        const double a = rotation - kPi / 2 + 2 * kPi * i / n;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return roundedCorners(pts, round);
}

Path& Path::roundedCorners(const std::vector<Vec2>& pts, double round) {
    // Each corner is cut by a quadratic curve through its vertex, from `round` of the way
    // along the edge before it to `round` of the way along the edge after it.
    const int n = static_cast<int>(pts.size());
    auto lerp = [](Vec2 a, Vec2 b, double t) { return a + (b - a) * t; };
    const Vec2 s = lerp(pts[0], pts[1], round);
    moveTo(s.x, s.y);
    // Starts just after corner 0 and handles that corner last through i % n, so the final curve
    // ends where the outline began. round should not pass 0.5, or the cuts of neighbouring corners
    // overlap; at 0.2 an edge of 10 keeps 6 straight.
    for (int i = 1; i <= n; ++i) {
        const Vec2 v = pts[i % n], prev = pts[i - 1], next = pts[(i + 1) % n];
        const Vec2 a = lerp(v, prev, round), b = lerp(v, next, round);
        lineTo(a.x, a.y);
        quadTo(v.x, v.y, b.x, b.y);
    }
    return close();
}

Path& Path::smoothClosed(const std::vector<Vec2>& p, double tension) {
    const int n = static_cast<int>(p.size());
    if (n < 3) return *this;
    Polygon out;
    for (int i = 0; i < n; ++i) {
        const Vec2 p0 = p[(i - 1 + n) % n], p1 = p[i], p2 = p[(i + 1) % n], p3 = p[(i + 2) % n];
        const int segs = segmentsFor(length(p2 - p1));
        for (int s = 0; s < segs; ++s) out.push_back(catmull(p0, p1, p2, p3, static_cast<double>(s) / segs, tension));
    }
    return polygon(out);
}

Path& Path::smoothOpen(const std::vector<Vec2>& p, double tension) {
    const int n = static_cast<int>(p.size());
    if (n < 2) return *this;
    Polygon out;
    for (int i = 0; i + 1 < n; ++i) {
        // The ends have no outer neighbour, so the end point stands in for it and the direction
        // there comes from the single adjoining leg.
        const Vec2 p0 = p[std::max(0, i - 1)], p1 = p[i], p2 = p[i + 1], p3 = p[std::min(n - 1, i + 2)];
        const int segs = segmentsFor(length(p2 - p1));
        for (int s = 0; s < segs; ++s) out.push_back(catmull(p0, p1, p2, p3, static_cast<double>(s) / segs, tension));
    }
    // The pieces stop short of t = 1 so that joints are not stored twice, which leaves the very
    // last point to be added here.
    out.push_back(p.back());
    _polys.push_back(out);
    _closed.push_back(false);
    _open = false;
    return *this;
}

Path& Path::append(const Path& other) {
    _polys.insert(_polys.end(), other._polys.begin(), other._polys.end());
    _closed.insert(_closed.end(), other._closed.begin(), other._closed.end());
    _open = false;
    return *this;
}

Path Path::transformed(const Affine& m) const {
    Path out = *this;
    for (auto& poly : out._polys)
        for (auto& p : poly) p = m.apply(p);
    return out;
}

}  // namespace art
