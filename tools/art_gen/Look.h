// The game's drawing style in one place: palette, the six item creatures, glossy
// bodies with outlines, buttons, panels, stars, clouds, icons and lettering. Every
// picture of every atlas is composed from these, so the art stays consistent.
#pragma once

#include <cstdint>
#include <string>

#include "Canvas.h"
#include "TextShaper.h"

namespace art {

// The colours every section draws with: the white of glosses and highlights, the ink of
// eyes and dark outlines, and the violet of the game's panels.
inline constexpr Color kWhite = rgb(0xFFFFFF);
inline constexpr Color kInk = rgb(0x2A1A3E);
inline constexpr Color kPanelTop = rgb(0x7A4FD0);
inline constexpr Color kPanelBottom = rgb(0x4A2A96);
inline constexpr Color kPanelRim = rgb(0x2A1464);

class Look {
public:
    explicit Look(const TextShaper& font) : _font(font) {}

    const TextShaper& font() const { return _font; }
    // Deterministic randomness for the art (scattered flowers, sparkles...).
    double random();
    double random(double lo, double hi) { return lo + (hi - lo) * random(); }
    void seed(uint32_t s) { _rng = s ? s : 1; }

    // Item colours 1..6 (green, violet, yellow, red, blue, orange); others give white.
    static Color itemColor(int type);
    static const char* colourName(int type);  // "green", ... as the points digits name them
    // Each colour has its own silhouette, so the board reads without telling colours apart:
    // 1 leaf-drop, 2 diamond, 3 star, 4 heart, 5 round, 6 rounded square.
    static Path itemShape(int type, double cx, double cy, double r);
    static Path heart(double cx, double cy, double size);
    static Path drop(double cx, double cy, double r);
    static Path cloud(double x, double y, double w, double h);

    // A glossy body: dark outline, gradient from a light upper left to a deep lower right,
    // a soft shade along the bottom and a white gloss near the top.
    void glossy(Canvas& c, const Path& shape, Color base, double outline, double cx, double cy, double r) const;
    // An item creature with eyes (openness 0..1) and a smile.
    void creature(Canvas& c, int type, double cx, double cy, double r, double eyesOpen = 1.0, double squash = 0.0) const;
    void eyes(Canvas& c, double cx, double cy, double r, double openness, Color lid) const;

    // Buttons and panels.
    void button(Canvas& c, double x, double y, double w, double h, Color base) const;
    void panel(Canvas& c, double x, double y, double w, double h, double radius, Color top, Color bottom, Color rim) const;
    void starShape(Canvas& c, double cx, double cy, double r, bool lit, double rotation = 0) const;
    void coin(Canvas& c, double cx, double cy, double r) const;
    void goldBar(Canvas& c, double cx, double cy, double w) const;
    void lifeHeart(Canvas& c, double cx, double cy, double size) const;
    void sparkle(Canvas& c, double cx, double cy, double r, Color col) const;
    void fluffyCloud(Canvas& c, double x, double y, double w, double h, Color top, Color bottom) const;

    // Lettering: white-to-`tint` gradient fill with a dark outline, centred on (cx, cy).
    void lettering(Canvas& c, const std::string& text, double size, double cx, double cy, Color tint, Color outline,
                   double outlineWidth, double tracking = 0) const;

private:
    const TextShaper& _font;
    uint32_t _rng = 12345;
};

}  // namespace art
