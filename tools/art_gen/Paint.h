// Colours and the paints a shape is filled with: a flat colour, a linear gradient or a
// radial gradient, given in the same coordinates as the shape.
#pragma once

#include <cstdint>
#include <vector>

#include "Path.h"

namespace art {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB with an opacity.
constexpr Color rgb(uint32_t hex, float a = 1.f) {
    return {((hex >> 16) & 0xFF) / 255.f, ((hex >> 8) & 0xFF) / 255.f, (hex & 0xFF) / 255.f, a};
}
inline Color mix(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
inline Color lighter(Color c, float t) { return mix(c, {1, 1, 1, c.a}, t); }
inline Color darker(Color c, float t) { return mix(c, {0, 0, 0, c.a}, t); }
inline Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

struct Stop {
    float at;
    Color color;
};

struct Paint {
    enum class Kind { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    Color color;
    Vec2 p0, p1;      // linear: from p0 (stop 0) to p1 (stop 1); radial: centre p0, focus p1
    double radius = 1;
    std::vector<Stop> stops;
    Affine toUser;    // device pixels back to the paint's own coordinates

    static Paint solid(Color c) {
        Paint p;
        p.color = c;
        return p;
    }
    static Paint linear(Vec2 from, Vec2 to, std::vector<Stop> stops) {
        Paint p;
        p.kind = Kind::Linear;
        p.p0 = from;
        p.p1 = to;
        p.stops = std::move(stops);
        return p;
    }
    static Paint linear(Vec2 from, Vec2 to, Color a, Color b) { return linear(from, to, {{0, a}, {1, b}}); }
    static Paint radial(Vec2 centre, double radius, std::vector<Stop> stops) {
        Paint p;
        p.kind = Kind::Radial;
        p.p0 = centre;
        p.p1 = centre;
        p.radius = radius;
        p.stops = std::move(stops);
        return p;
    }
    static Paint radial(Vec2 centre, double radius, Color a, Color b) { return radial(centre, radius, {{0, a}, {1, b}}); }

    // The paint as seen through the drawing transform m.
    Paint transformed(const Affine& m) const;
    Color at(double x, double y) const;  // at a device pixel
};

}  // namespace art
