/*
 * Turns strings into filled vector paths by walking FreeType's glyph outlines. text() loads each
 * character into the face's glyph slot, and FT_Outline_Decompose then calls the callbacks below,
 * which scale the points into one shared Path; centred() builds on text() and shifts the result.
 * The face is opened once in the constructor, and without it the methods return an empty path, a
 * zero width or an estimated cap height.
 */
#include "TextShaper.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>

namespace art {

namespace {

constexpr int kUnits = 1000;  // outlines are loaded at this pixel size and scaled down

// Carries the target path and the pen position through FreeType's void pointer. map() divides by
// 64 because outline coordinates are 26.6 fixed point, and subtracts y because font y runs up
// while picture y runs down. At size 100 the scale is 0.1, so v->x = 32000 gives 500 units and
// lands 50 px right of ox.
struct Decompose {
    Path* path;
    double scale, ox, oy;
    Vec2 map(const FT_Vector* v) const { return {ox + v->x / 64.0 * scale, oy - v->y / 64.0 * scale}; }
};

int moveTo(const FT_Vector* to, void* user) {
    auto* d = static_cast<Decompose*>(user);
    // FreeType reports no end of a contour, so a new one closes the one before it; text() closes
    // the last.
    d->path->close();
    const Vec2 p = d->map(to);
    d->path->moveTo(p.x, p.y);
    return 0;
}
int lineTo(const FT_Vector* to, void* user) {
    auto* d = static_cast<Decompose*>(user);
    const Vec2 p = d->map(to);
    d->path->lineTo(p.x, p.y);
    return 0;
}
int conicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
    auto* d = static_cast<Decompose*>(user);
    const Vec2 cp = d->map(c), p = d->map(to);
    d->path->quadTo(cp.x, cp.y, p.x, p.y);
    return 0;
}
int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* d = static_cast<Decompose*>(user);
    const Vec2 a = d->map(c1), b = d->map(c2), p = d->map(to);
    d->path->cubicTo(a.x, a.y, b.x, b.y, p.x, p.y);
    return 0;
}

}  // namespace

TextShaper::TextShaper(const std::string& fontFile) {
    if (FT_Init_FreeType(&_lib) != 0) return;
    if (FT_New_Face(_lib, fontFile.c_str(), 0, &_face) != 0) {
        _face = nullptr;
        return;
    }
    FT_Set_Pixel_Sizes(_face, 0, kUnits);
}

TextShaper::~TextShaper() {
    if (_face) FT_Done_Face(_face);
    if (_lib) FT_Done_FreeType(_lib);
}

Path TextShaper::text(const std::string& s, double size, double x, double y, double tracking) const {
    Path path;
    if (!_face) return path;
    const double scale = size / kUnits;
    FT_Outline_Funcs funcs{};
    funcs.move_to = moveTo;
    funcs.line_to = lineTo;
    funcs.conic_to = conicTo;
    funcs.cubic_to = cubicTo;
    double pen = x;
    for (unsigned char ch : s) {
        // Hinting is off so that outlines and advances scale in proportion from kUnits to the
        // wanted size.
        if (FT_Load_Char(_face, ch, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) continue;
        Decompose d{&path, scale, pen, y};
        FT_Outline_Decompose(&_face->glyph->outline, &funcs, &d);
        path.close();
        pen += _face->glyph->advance.x / 64.0 * scale + tracking;
    }
    return path;
}

double TextShaper::width(const std::string& s, double size, double tracking) const {
    if (!_face) return 0;
    double w = 0;
    for (unsigned char ch : s) {
        if (FT_Load_Char(_face, ch, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) continue;
        w += _face->glyph->advance.x / 64.0 * size / kUnits + tracking;
    }
    return w - tracking;
}

double TextShaper::capHeight(double size) const {
    if (!_face || FT_Load_Char(_face, 'H', FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return size * 0.7;
    FT_BBox box;
    FT_Outline_Get_CBox(&_face->glyph->outline, &box);
    return (box.yMax - box.yMin) / 64.0 * size / kUnits;
}

Path TextShaper::centred(const std::string& s, double size, double cx, double cy, double tracking) const {
    Path p = text(s, size, 0, 0, tracking);
    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    for (const auto& poly : p.polygons())
        for (const auto& v : poly) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
    // Text without ink, such as spaces, leaves the box inverted and is returned unmoved.
    if (minX > maxX) return p;
    return p.transformed(Affine::translate(cx - (minX + maxX) / 2, cy - (minY + maxY) / 2));
}

}  // namespace art
