/*
 * Works out a paint's colour at one device pixel: toUser carries the pixel back to the paint's own
 * coordinates, the gradient turns it into a position t, and the two stops around t are mixed.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace art {

Paint Paint::transformed(const Affine& m) const {
    Paint p = *this;
    p.toUser = m.inverse();
    return p;
}

Color Paint::at(double x, double y) const {
    if (kind == Kind::Solid) return color;
    const Vec2 u = toUser.apply({x, y});
    double t;
    if (kind == Kind::Linear) {
        const Vec2 d = p1 - p0;
        const double len2 = d.x * d.x + d.y * d.y;
        t = len2 > 0 ? ((u.x - p0.x) * d.x + (u.y - p0.y) * d.y) / len2 : 0;
    } else {
        t = radius > 0 ? length(u - p0) / radius : 0;
    }
    t = std::clamp(t, 0.0, 1.0);
    if (stops.empty()) return color;
    if (t <= stops.front().at) return stops.front().color;
    // Stops must be in rising order. With stops at 0, 0.6 and 1, t = 0.8 mixes the last two half
    // and half.
    for (size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].at) {
            const double span = stops[i].at - stops[i - 1].at;
            const float k = span > 0 ? static_cast<float>((t - stops[i - 1].at) / span) : 1.f;
            return mix(stops[i - 1].color, stops[i].color, k);
        }
    return stops.back().color;
}

}  // namespace art
