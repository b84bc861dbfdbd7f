// Vector outlines for the art generator: shapes built from lines and curves, flattened
// into closed polygons as they are added.
#pragma once

#include <cmath>
#include <vector>

namespace art {

inline constexpr double kPi = 3.14159265358979323846;

struct Vec2 {
    double x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, double k) { return {a.x * k, a.y * k}; }
inline double length(Vec2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }

// A 2D affine map: x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    Affine then(const Affine& o) const;  // this first, then o
    double scale() const { return std::sqrt(std::fabs(a * d - b * c)); }
    static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine rotation(double radians);
    Affine inverse() const;
};

class Path {
public:
    using Polygon = std::vector<Vec2>;

    Path& moveTo(double x, double y);
    Path& lineTo(double x, double y);
    Path& quadTo(double cx, double cy, double x, double y);
    Path& cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    Path& close();

    // Whole shapes, each its own closed polygon, wound clockwise on screen.
    Path& circle(double cx, double cy, double r) { return ellipse(cx, cy, r, r); }
    Path& ellipse(double cx, double cy, double rx, double ry);
    Path& rect(double x, double y, double w, double h);
    Path& roundRect(double x, double y, double w, double h, double r);
    Path& polygon(const std::vector<Vec2>& points);
    // A star of n points; `round` rounds its tips and valleys (0 = sharp).
    Path& star(double cx, double cy, int n, double outer, double inner, double rotation, double round = 0);
    // A regular polygon with rounded corners.
    Path& roundPolygon(double cx, double cy, int n, double r, double rotation, double round);
    // A closed outline through points, smoothed into a curve (Catmull-Rom).
    Path& smoothClosed(const std::vector<Vec2>& points, double tension = 0.5);
    // An open polyline as a curve through points (for strokes).
    Path& smoothOpen(const std::vector<Vec2>& points, double tension = 0.5);
    Path& append(const Path& other);

    Path transformed(const Affine& m) const;
    const std::vector<Polygon>& polygons() const { return _polys; }
    // Whether each polygon is closed (open ones only make sense for strokes).
    const std::vector<bool>& closedFlags() const { return _closed; }
    bool empty() const { return _polys.empty(); }

private:
    void ensureOpen();
    // The closed outline through `pts` with every corner rounded (0 < round <= 0.5).
    Path& roundedCorners(const std::vector<Vec2>& pts, double round);
    std::vector<Polygon> _polys;
    std::vector<bool> _closed;
    Vec2 _cur;
    bool _open = false;
};

}  // namespace art
