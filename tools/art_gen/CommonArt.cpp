// Pictures of the common group (loaded from start-up to the end): the digits of the
// level score and of the coin and bar balances, and the helpers every section uses.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Sections.h"

namespace art {

void addDigits(Atlas& atlas, Look& look, const std::string& prefix, double size, Color tint, Color outline,
               double outlineWidth) {
    const double cap = look.font().capHeight(size);
    for (int d = 0; d <= 9; ++d) {
        const std::string s = std::to_string(d);
        // Every digit gets the width of the widest one, so numbers keep an even rhythm.
        const double w = look.font().width("0", size) + 2 * outlineWidth + 4;
        const int cw = static_cast<int>(std::ceil(w)), ch = static_cast<int>(std::ceil(cap + 2 * outlineWidth + 8));
        Canvas& c = atlas.add(prefix + s, cw, ch);
        look.lettering(c, s, size, cw / 2.0, ch / 2.0 - 1, tint, outline, outlineWidth);
    }
}

std::string frameName(const std::string& prefix, int i) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d", i);
    return prefix + buf;
}

void sunRays(Canvas& c, double cx, double cy, int count, double halfWidth, double reach, Color colour) {
    const double w = c.width();
    c.save();
    c.translate(cx, cy);
    for (int k = 0; k < count; ++k) {
        c.rotate(2 * kPi / count);
        Path ray;
        ray.polygon({{0, 0}, {w, -halfWidth}, {w, halfWidth}});
        c.fill(ray, Paint::radial({0, 0}, reach, colour, withAlpha(colour, 0)));
    }
    c.restore();
}

void drawCommon(AtlasBook& book, Look& look) {
    Atlas& com = book["com_0"];
    addDigits(com, look, "com/num0/", 40, rgb(0xFFE27A), rgb(0x4A1E6A), 3);   // level score
    addDigits(com, look, "com/num1/", 30, rgb(0xFFF4C0), rgb(0x6A3A10), 2.5);  // coin and bar balances
}

}  // namespace art
