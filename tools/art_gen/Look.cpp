/*
 * Builds the shapes and shading that the art sections share, working from a centre and a size so
 * the same drawing serves any scale. A creature takes the usual path: its type picks a colour and
 * an outline, the glossy shading fills that outline, and the face goes on top. Stars and hearts
 * reuse the same shading. Outlines are stroked before the fill, which hides their inner half.
 * Clips and transforms are saved and restored around each use, so the caller's canvas state is
 * kept. Only the random generator changes inside the object; everything else depends on the
 * arguments and the font.
 */
#include "Look.h"

#include <cmath>

namespace art {

// A xorshift generator, whose state must not be zero or it would stay zero; `seed` turns 0 into 1
// for that reason. The low 24 bits are divided by 2 to the 24th, so the result can be 0 but stays
// below 1.
double Look::random() {
    _rng ^= _rng << 13;
    _rng ^= _rng >> 17;
    _rng ^= _rng << 5;
    return (_rng & 0xFFFFFF) / static_cast<double>(0x1000000);
}

// The type numbers are shared with colourName, itemShape and the face placement in creature, so a
// new type needs an entry in each.
Color Look::itemColor(int type) {
    switch (type) {
        case 1: return rgb(0x5BC93A);
        case 2: return rgb(0xA259E6);
        case 3: return rgb(0xFFCC2E);
        case 4: return rgb(0xF0443C);
        case 5: return rgb(0x3A9CF2);
        case 6: return rgb(0xFF8F24);
        default: return rgb(0xFFFFFF);
    }
}

// Type 5 has no case of its own and falls to the default, so an unknown type is named blue
// although itemColor makes it white. The names go into picture names, so changing one renames
// pictures.
const char* Look::colourName(int type) {
    switch (type) {
        case 1: return "green";
        case 2: return "violet";
        case 3: return "yellow";
        case 4: return "red";
        case 6: return "orange";
        default: return "blue";
    }
}

Path Look::heart(double cx, double cy, double size) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 120; ++i) {
        const double t = 2 * kPi * i / 120;
        const double x = 16 * std::pow(std::sin(t), 3);
        // This formula has y pointing up, so it is subtracted below. The lower tip is at y = -17,
        // which is why dividing by 17 puts it one `size` down, less the 0.08 lift.
        const double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        pts.push_back({cx + x * size / 17.0, cy - y * size / 17.0 - size * 0.08});
    }
    Path p;
    p.polygon(pts);
    return p;
}

Path Look::drop(double cx, double cy, double r) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 90; ++i) {
        const double t = 2 * kPi * i / 90;
        // A teardrop: round below, pointed above.
        const double x = r * std::sin(t) * std::pow(std::sin(t / 2), 1.0);
        // At t = 0 the width factor is almost zero, which pinches the top into a point. After the
        // scaling and shift, the drop runs from 0.875 r above the centre to 1.375 r below it.
        const double y = -r * std::cos(t) * 1.25;
        pts.push_back({cx + x, cy + y * 0.9 + r * 0.25});
    }
    Path p;
    p.polygon(pts);
    return p;
}

// `r` is a nominal radius that each silhouette scales for itself: with r = 50 the triangle's outer
// radius is 60 and the rounded square is 90 wide. Type 5 and unknown types are round.
Path Look::itemShape(int type, double cx, double cy, double r) {
    Path p;
    switch (type) {
        case 1: p.roundPolygon(cx, cy + r * 0.16, 3, r * 1.2, 0, 0.32); break;
        case 2: p.roundPolygon(cx, cy, 4, r * 1.1, 0, 0.24); break;
        case 3: p.star(cx, cy + r * 0.06, 5, r * 1.12, r * 0.64, 0, 0.3); break;
        case 4: return heart(cx, cy + r * 0.1, r * 1.12);
        case 6: p.roundRect(cx - r * 0.9, cy - r * 0.9, r * 1.8, r * 1.8, r * 0.42); break;
        default: p.circle(cx, cy, r * 0.98); break;
    }
    return p;
}

Path Look::cloud(double x, double y, double w, double h) {
    Path p;
    // The puffs are placed by width but sized by height. The middle one just touches the top of
    // the box, and all of them stay inside it while the width is at least 1.32 times the height.
    p.roundRect(x, y + h * 0.45, w, h * 0.55, h * 0.27);
    p.circle(x + w * 0.25, y + h * 0.55, h * 0.33);
    p.circle(x + w * 0.47, y + h * 0.42, h * 0.42);
    p.circle(x + w * 0.72, y + h * 0.55, h * 0.34);
    return p;
}

// The shape alone sets the outline; `cx`, `cy` and `r` only place the light and shade, so they
// should roughly match the shape. The stroke is doubled because the fill hides its inner half,
// leaving `outline` visible.
void Look::glossy(Canvas& c, const Path& shape, Color base, double outline, double cx, double cy, double r) const {
    c.stroke(shape, outline * 2, darker(base, 0.55));
    c.fill(shape, Paint::radial({cx - r * 0.35, cy - r * 0.45}, r * 1.7,
                                {{0, lighter(base, 0.5)}, {0.42, base}, {1, darker(base, 0.38)}}));
    c.save();
    c.clip(shape);
    c.fill(Path().ellipse(cx + r * 0.1, cy + r * 1.1, r * 1.3, r * 0.6), withAlpha(darker(base, 0.5), 0.28));
    // Moved and tilted only after the bottom shade is drawn, so just the gloss is affected. The
    // restore then drops the transform and the clip together.
    c.translate(cx - r * 0.28, cy - r * 0.52);
    c.rotate(-0.45);
    c.fill(Path().ellipse(0, 0, r * 0.5, r * 0.24), Paint::linear({0, -r * 0.24}, {0, r * 0.24}, withAlpha(kWhite, 0.85),
                                                                  withAlpha(kWhite, 0.05)));
    c.restore();
}

void Look::eyes(Canvas& c, double cx, double cy, double r, double openness, Color lid) const {
    const double er = r * 0.2;
    for (int side = -1; side <= 1; side += 2) {
        const double ex = cx + side * r * 0.32;
        // Nearly closed eyes become a single curved line. This also keeps an openness of 0 away
        // from the scaling below, which would flatten the eye to nothing.
        if (openness < 0.25) {
            Path arc;
            arc.smoothOpen({{ex - er * 0.8, cy}, {ex, cy + er * 0.45}, {ex + er * 0.8, cy}});
            c.stroke(arc, er * 0.32, kInk);
            continue;
        }
        c.save();
        c.translate(ex, cy);
        c.scale(1, openness);
        const Path white = Path().ellipse(0, 0, er * 0.85, er * 1.1);
        c.stroke(white, er * 0.28, withAlpha(kInk, 0.85));
        c.fill(white, rgb(0xFFFFFF));
        c.fill(Path().circle(er * 0.12, er * 0.18, er * 0.58), kInk);
        c.fill(Path().circle(-er * 0.08, -er * 0.12, er * 0.22), rgb(0xFFFFFF));
        c.restore();
        if (openness < 1.0) {
            // Lid coming down over the top of the eye.
            c.save();
            // Drawn without the squeeze above, so the lid keeps to full-size coordinates. At
            // openness 0.5 the eye reaches 0.55 er above its centre and the lid comes down to 0.2
            // er above it, while the clip keeps the lid near the eye.
            c.clip(Path().ellipse(ex, cy, er * 1.0, er * 1.2));
            c.fill(Path().rect(ex - er * 1.2, cy - er * 1.4, er * 2.4, er * 2.4 * (1 - openness) + 0.1), lid);
            c.restore();
        }
    }
}

void Look::creature(Canvas& c, int type, double cx, double cy, double r, double eyesOpen, double squash) const {
    const Color base = itemColor(type);
    c.save();
    if (squash != 0) {
        // Scales about the lowest point, so the creature stays on its ground. A squash of 0.1
        // makes it 1.1 times as wide and 0.9 times as high; negative values stretch it upward.
        // Keep it between -1 and 1.
        c.translate(cx, cy + r);
        c.scale(1 + squash, 1 - squash);
        c.translate(-cx, -(cy + r));
    }
    glossy(c, itemShape(type, cx, cy, r), base, r * 0.07, cx, cy, r);
    // The face follows the room inside the silhouette: lower and smaller on types 1 and 3, just
    // smaller on type 2. Cheeks and smile use the same `ey` and `er`, so they move with the eyes.
    double ey = cy - r * 0.02, er = r;
    if (type == 1) { ey = cy + r * 0.32; er = r * 0.8; }
    if (type == 3) { ey = cy + r * 0.08; er = r * 0.78; }
    if (type == 2) { er = r * 0.85; }
    eyes(c, cx, ey, er, eyesOpen, darker(base, 0.1));
    // Cheeks and a small smile.
    for (int side = -1; side <= 1; side += 2)
        c.fill(Path().ellipse(cx + side * er * 0.55, ey + er * 0.3, er * 0.13, er * 0.08), withAlpha(rgb(0xFF6F91), 0.45));
    Path smile;
    smile.smoothOpen({{cx - er * 0.16, ey + er * 0.3}, {cx, ey + er * 0.4}, {cx + er * 0.16, ey + er * 0.3}});
    c.stroke(smile, er * 0.06, kInk);
    c.restore();
}

void Look::button(Canvas& c, double x, double y, double w, double h, Color base) const {
    const double r = h * 0.42;
    const Path body = Path().roundRect(x, y, w, h * 0.92, r);
    // A dark copy set 0.08 h lower shows under the face as the button's thickness. At height 102
    // that is about 8 pixels, and the two together fill exactly the given height.
    c.fill(Path().roundRect(x, y + h * 0.08, w, h * 0.92, r), darker(base, 0.55));
    c.stroke(body, h * 0.06, darker(base, 0.6));
    c.fill(body, Paint::linear({x, y}, {x, y + h * 0.92}, {{0, lighter(base, 0.3)}, {0.55, base}, {1, darker(base, 0.18)}}));
    c.save();
    c.clip(body);
    c.fill(Path().roundRect(x + h * 0.12, y + h * 0.07, w - h * 0.24, h * 0.36, h * 0.18),
           Paint::linear({x, y}, {x, y + h * 0.45}, withAlpha(kWhite, 0.55), withAlpha(kWhite, 0.06)));
    c.restore();
}

void Look::panel(Canvas& c, double x, double y, double w, double h, double radius, Color top, Color bottom, Color rim) const {
    const Path body = Path().roundRect(x, y, w, h, radius);
    // Half the rim falls outside the given box, so callers leave a margin: radius 36 gives a
    // 7.9-pixel rim, 4 of it outside. Small radii still get a rim of 3.
    c.stroke(body, std::max(3.0, radius * 0.22), rim);
    c.fill(body, Paint::linear({x, y}, {x, y + h}, top, bottom));
    c.save();
    c.clip(body);
    // The inner line is inset by 3, and its radius is held at 1 or more so that nearly square
    // panels don't get a negative one.
    c.stroke(Path().roundRect(x + 3, y + 3, w - 6, h - 6, std::max(1.0, radius - 3)), 2.5, withAlpha(kWhite, 0.35));
    c.restore();
}

void Look::starShape(Canvas& c, double cx, double cy, double r, bool lit, double rotation) const {
    Path s;
    // Both states use the same path, so a star keeps its place and silhouette when it lights up.
    s.star(cx, cy + r * 0.06, 5, r, r * 0.5, rotation, 0.16);
    if (lit) {
        glossy(c, s, rgb(0xFFCF2A), r * 0.08, cx, cy, r * 0.9);
    } else {
        c.stroke(s, r * 0.14, withAlpha(rgb(0x3B3F66), 0.9));
        c.fill(s, Paint::linear({cx, cy - r}, {cx, cy + r}, rgb(0x8C93B8), rgb(0x5B6190)));
        c.save();
        c.clip(s);
        c.fill(Path().ellipse(cx - r * 0.2, cy - r * 0.45, r * 0.4, r * 0.18), withAlpha(kWhite, 0.25));
        c.restore();
    }
}

void Look::coin(Canvas& c, double cx, double cy, double r) const {
    const Path disc = Path().circle(cx, cy, r);
    c.stroke(disc, r * 0.16, rgb(0x9A5A06));
    c.fill(disc, Paint::radial({cx - r * 0.3, cy - r * 0.35}, r * 1.5, {{0, rgb(0xFFF2A0)}, {0.5, rgb(0xFFC52A)}, {1, rgb(0xD98A0A)}}));
    c.stroke(Path().circle(cx, cy, r * 0.72), r * 0.08, withAlpha(rgb(0xB06A08), 0.8));
    Path st;
    st.star(cx, cy + r * 0.04, 5, r * 0.45, r * 0.22, 0, 0.12);
    c.fill(st, rgb(0xFFE27A));
    c.stroke(st, r * 0.05, withAlpha(rgb(0xB06A08), 0.7));
}

void Look::goldBar(Canvas& c, double cx, double cy, double w) const {
    // Height follows width, so a bar 100 wide is 42 high, with a top edge of 72.
    const double h = w * 0.42;
    Path bar;
    bar.polygon({{cx - w * 0.5, cy + h / 2}, {cx + w * 0.5, cy + h / 2}, {cx + w * 0.36, cy - h / 2}, {cx - w * 0.36, cy - h / 2}});
    c.stroke(bar, w * 0.07, rgb(0x8A5008));
    c.fill(bar, Paint::linear({cx, cy - h / 2}, {cx, cy + h / 2}, {{0, rgb(0xFFF0A0)}, {0.45, rgb(0xFFC934)}, {1, rgb(0xD48A12)}}));
    Path top;
    top.polygon({{cx - w * 0.3, cy - h * 0.3}, {cx + w * 0.3, cy - h * 0.3}, {cx + w * 0.24, cy - h * 0.42}, {cx - w * 0.24, cy - h * 0.42}});
    c.fill(top, withAlpha(kWhite, 0.6));
}

void Look::lifeHeart(Canvas& c, double cx, double cy, double size) const {
    glossy(c, heart(cx, cy, size), rgb(0xF2384A), size * 0.08, cx, cy, size);
}

void Look::sparkle(Canvas& c, double cx, double cy, double r, Color col) const {
    Path s;
    s.star(cx, cy, 4, r, r * 0.22, 0, 0.1);
    // The glow comes first so that the sharp star and its white core stay on top of it.
    c.glow(Path().circle(cx, cy, r * 0.4), withAlpha(col, 0.8), r * 0.6);
    c.fill(s, col);
    c.fill(Path().circle(cx, cy, r * 0.16), kWhite);
}

void Look::fluffyCloud(Canvas& c, double x, double y, double w, double h, Color top, Color bottom) const {
    const Path p = cloud(x, y, w, h);
    // The edge is a darker tone of the cloud's lower colour, at least 2 pixels wide so small
    // clouds keep it.
    c.stroke(p, std::max(2.0, h * 0.05), withAlpha(darker(bottom, 0.25), 0.6));
    c.fill(p, Paint::linear({x, y}, {x, y + h}, top, bottom));
}

void Look::lettering(Canvas& c, const std::string& text, double size, double cx, double cy, Color tint, Color outline,
                     double outlineWidth, double tracking) const {
    const Path p = _font.centred(text, size, cx, cy, tracking);
    // The gradient reaches 0.6 of the capital height each way, a little past the letters: capitals
    // 20 high get a span of 24. Their tops are therefore not quite white and their feet not quite
    // the full tint.
    const double half = _font.capHeight(size) * 0.6;
    c.shadow(p, withAlpha(rgb(0x000000), 0.35), outlineWidth, 0, outlineWidth * 0.8);
    // Doubled because the fill covers the inner half, so `outlineWidth` is what remains visible
    // around the letters.
    c.stroke(p, outlineWidth * 2, outline);
    c.fill(p, Paint::linear({cx, cy - half}, {cx, cy + half}, {{0, rgb(0xFFFFFF)}, {0.45, lighter(tint, 0.55)}, {1, tint}}));
}

}  // namespace art
