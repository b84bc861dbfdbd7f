/*
 * Does the arithmetic for points, axis-aligned rectangles and affine transforms, all in doubles. A
 * rectangle is stored as origin plus size, so its right and bottom edges are computed when asked
 * for. A Matrix starts as the identity; concat, prepend and invert change it in place, while
 * transformPoint, transformRect and inverted leave it alone and return new values. prepend and
 * inverted reuse concat and invert, so each formula is written once.
 */
#pragma once
// Small value types of 2D geometry used throughout the platform layer.
#include <algorithm>
#include <cmath>

namespace platform {

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Rectangle {
    double x = 0, y = 0, width = 0, height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // Half-open: with x = 0 and width = 10, px = 0 is inside and px = 10 is not, so a point on the
    // edge shared by two neighbours belongs to one of them.
    bool contains(double px, double py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    Rectangle intersection(const Rectangle& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        // Rectangles that only touch do not overlap; the result then has zero size.
        if (r <= l || b <= t) return {l, t, 0, 0};
        return {l, t, r - l, b - t};
    }
    // Smallest rectangle holding both; an empty rectangle adds nothing.
    Rectangle unionWith(const Rectangle& o) const {
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
    bool operator==(const Rectangle&) const = default;
};

// Affine 2D transform: [a c tx; b d ty; 0 0 1], as applied to column vectors.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point transformPoint(double px, double py) const { return {a * px + c * py + tx, b * px + d * py + ty}; }
    // this = this followed by m
    void concat(const Matrix& m) {
        // Built aside because every formula still reads the old fields.
        Matrix r;
        r.a = m.a * a + m.c * b;
        r.b = m.b * a + m.d * b;
        r.c = m.a * c + m.c * d;
        r.d = m.b * c + m.d * d;
        r.tx = m.a * tx + m.c * ty + m.tx;
        r.ty = m.b * tx + m.d * ty + m.ty;
        *this = r;
    }
    // this = m followed by this
    void prepend(const Matrix& m) {
        Matrix r = m;
        r.concat(*this);
        *this = r;
    }
    void invert() {
        double det = a * d - b * c;
        // A singular matrix has no inverse, so only the translation is negated and the rest
        // becomes the identity.
        if (det == 0) {
            *this = Matrix{1, 0, 0, 1, -tx, -ty};
            return;
        }
        Matrix r;
        r.a = d / det;
        r.b = -b / det;
        r.c = -c / det;
        r.d = a / det;
        // Undoes the translation in the inverted axes: a = 2, tx = 10 gives r.a = 0.5, r.tx = -5,
        // so 16 maps back to 3.
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        *this = r;
    }
    Matrix inverted() const {
        Matrix m = *this;
        m.invert();
        return m;
    }
    // Axis-aligned bounds of a rectangle after this transform.
    Rectangle transformRect(const Rectangle& r) const {
        // Rotation or a negative scale can make any corner the extreme one, so all four are
        // compared.
        Point p[4] = {transformPoint(r.x, r.y), transformPoint(r.right(), r.y), transformPoint(r.x, r.bottom()),
                      transformPoint(r.right(), r.bottom())};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (auto& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rr = std::max(rr, q.x);
            bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
};

}  // namespace platform
