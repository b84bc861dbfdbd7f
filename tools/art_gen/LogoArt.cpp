// The logo group (the start-up screens and the progress bar) and the splash menu.
#include <algorithm>
#include <cmath>
#include <string>

#include "Sections.h"

namespace art {

namespace {

// The game's name in big rounded letters, each letter its own colour, with creatures
// peeking out below.
void gameLogo(Canvas& c, Look& look) {
    const double w = c.width(), h = c.height();
    const std::string name = "Tozzlemoor";
    // Starts large and shrinks in steps of 2 until the name, with its 2-pixel gaps, leaves 40
    // pixels free across the picture. The floor of 20 ends the loop even in a very narrow picture,
    // where the name may then not fit.
    double size = 120;
    while (look.font().width(name, size, 2) > w - 40 && size > 20) size -= 2;
    // Measured again after the loop, because centring needs the width at the final size.
    const double total = look.font().width(name, size, 2);
    double x = (w - total) / 2;
    const double baseline = h * 0.52;
    // A soft cloud behind the letters.
    look.fluffyCloud(c, w * 0.04, h * 0.08, w * 0.92, h * 0.62, withAlpha(kWhite, 0.85f), withAlpha(rgb(0xD8E6FF), 0.85f));
    for (size_t i = 0; i < name.size(); ++i) {
        const std::string letter(1, name[i]);
        const double lw = look.font().width(letter, size);
        const Path p = look.font().text(letter, size, x, baseline);
        // The remainder is taken before 1 is added, so types stay within 1 to 6: the seventh
        // letter gets type 1 again.
        const Color tint = Look::itemColor(1 + static_cast<int>(i) % 6);
        // Saved and restored for each letter, otherwise the bobbing offsets would add up along the
        // name.
        c.save();
        // Letters bob a little up and down.
        c.translate(0, std::sin(i * 1.3) * size * 0.05);
        c.shadow(p, withAlpha(rgb(0x000000), 0.35f), 6, 0, 5);
        c.stroke(p, size * 0.16, kPanelRim);
        c.fill(p, Paint::linear({0, baseline - size * 0.75}, {0, baseline}, lighter(tint, 0.6f), tint));
        c.restore();
        // The 2 matches the tracking used for measuring above; change them together or the name
        // drifts off centre.
        x += lw + 2;
    }
    // The six creatures in a row under the name.
    for (int t = 1; t <= 6; ++t) {
        // Subtracting 3.5 centres six creatures: they stand at -2.5 to 2.5 steps from the middle.
        // At height 280 a step is 56 pixels and the radius 23.8.
        const double cx = w * 0.5 + (t - 3.5) * h * 0.2;
        look.creature(c, t, cx, h * 0.8, h * 0.085);
    }
}

void makerLogo(Canvas& c, Look& look) {
    const double w = c.width(), h = c.height();
    // The corner radius follows the height, and the rim follows the radius. At height 90 the rim
    // is 7.9 wide, half of it outside the panel, which just fits the 4-pixel margin.
    look.panel(c, 4, 4, w - 8, h - 8, h * 0.4, rgb(0xFFFFFF), rgb(0xE0E6F4), rgb(0x5A6A9A));
    look.lettering(c, "vemmo", h * 0.62, w / 2, h / 2, rgb(0x3A9CF2), rgb(0x1A3A7A), 3, 2);
}

void splashScene(Canvas& c, Look& look) {
    const double w = c.width(), h = c.height();
    c.fill(Path().rect(0, 0, w, h), Paint::linear({0, 0}, {0, h}, {{0, rgb(0x4AB0F0)}, {0.6, rgb(0xB8E8FF)}, {1, rgb(0xE8F8D8)}}));
    sunRays(c, w / 2, h * 0.35, 18, w * 0.08, w * 0.8, withAlpha(kWhite, 0.25f));
    // Fixes the scene whatever was drawn before. Clouds come first in the sequence, so altering
    // their number rearranges the flowers as well.
    look.seed(21);
    for (int k = 0; k < 6; ++k)
        look.fluffyCloud(c, look.random(-30, w - 90), look.random(20, h * 0.4), look.random(90, 160), look.random(40, 64),
                         withAlpha(kWhite, 0.95f), withAlpha(rgb(0xDDEEFF), 0.95f));
    Path far, mid, near;
    far.moveTo(0, h * 0.64).cubicTo(w * 0.2, h * 0.54, w * 0.45, h * 0.7, w * 0.7, h * 0.58).cubicTo(w * 0.85, h * 0.52, w, h * 0.6, w, h * 0.6).lineTo(w, h).lineTo(0, h).close();
    c.fill(far, Paint::linear({0, h * 0.5}, {0, h}, rgb(0x9ADC8A), rgb(0x5AAA5A)));
    mid.moveTo(0, h * 0.78).cubicTo(w * 0.3, h * 0.68, w * 0.55, h * 0.84, w, h * 0.72).lineTo(w, h).lineTo(0, h).close();
    c.fill(mid, Paint::linear({0, h * 0.7}, {0, h}, rgb(0x84D254), rgb(0x4E9E34)));
    near.moveTo(0, h * 0.9).cubicTo(w * 0.35, h * 0.84, w * 0.7, h * 0.95, w, h * 0.88).lineTo(w, h).lineTo(0, h).close();
    c.fill(near, Paint::linear({0, h * 0.85}, {0, h}, rgb(0x6CC43C), rgb(0x3E8A2A)));
    for (int k = 0; k < 40; ++k) {
        // Flowers may start at 0.8 of the height, so they grow on both the middle and the near
        // hill. The largest, of radius 4, just touches the bottom edge.
        const double x = look.random(0, w), y = look.random(h * 0.8, h - 4);
        c.fill(Path().circle(x, y, look.random(2, 4)), k % 3 == 0 ? rgb(0xFFF4A0) : k % 3 == 1 ? rgb(0xFF9AC8) : rgb(0xFFFFFF));
    }
    // Creatures playing on the hills.
    const double spots[6][2] = {{0.12, 0.8}, {0.3, 0.72}, {0.46, 0.86}, {0.62, 0.76}, {0.8, 0.82}, {0.92, 0.7}};
    // Positions are fractions of the picture, but the radius is a fixed 16 pixels and won't grow
    // with a larger scene.
    for (int t = 1; t <= 6; ++t) look.creature(c, t, w * spots[t - 1][0], h * spots[t - 1][1], 16);
}

void bigButton(Canvas& c, Look& look, Color base) {
    look.button(c, 4, 4, c.width() - 8, c.height() - 8, base);
}

}  // namespace

// The game logo is drawn afresh for each of its two sizes rather than scaled, since gameLogo fits
// its lettering to the canvas.
void drawLogoAndSplash(AtlasBook& book, Look& look) {
    Atlas& logo = book["logo_0"];
    gameLogo(logo.add("logo/logo_game", 520, 280), look);
    makerLogo(logo.add("logo/logo_vemmo", 260, 90), look);
    {
        Canvas& c = logo.add("logo/logo_vemmo_bg", 256, 256);
        c.fill(Path().rect(0, 0, 256, 256), Paint::radial({128, 110}, 200, rgb(0x8AD4FF), rgb(0x3A6AD0)));
    }
    {
        Canvas& c = logo.add("logo/preloader_bg", 424, 48);
        const Path track = Path().roundRect(4, 4, 416, 40, 20);
        c.stroke(track, 5, kPanelRim);
        c.fill(track, Paint::linear({0, 4}, {0, 44}, rgb(0x2A1A5A), rgb(0x4A3A8A)));
    }
    {
        // The bar is 4 pixels smaller on each side than the 416 by 40 track, so it lies inside
        // with an even border. Resize the two together.
        Canvas& c = logo.add("logo/preloader_progress", 408, 32);
        const Path fill = Path().roundRect(0, 0, 408, 32, 16);
        c.fill(fill, Paint::linear({0, 0}, {0, 32}, rgb(0xB8F07A), rgb(0x4CB42A)));
        c.save();
        c.clip(fill);
        // Stripes lean 12 pixels to the right, so starting at -1 is needed to cover the upper left
        // corner. The clip trims whatever runs past the rounded ends.
        for (int k = -1; k < 22; ++k) {
            Path stripe;
            stripe.polygon({{k * 20.0, 32}, {k * 20.0 + 10, 32}, {k * 20.0 + 22, 0}, {k * 20.0 + 12, 0}});
            c.fill(stripe, withAlpha(kWhite, 0.18f));
        }
        c.fill(Path().roundRect(8, 4, 392, 9, 4), withAlpha(kWhite, 0.45f));
        c.restore();
    }

    splashScene(book["splash_0"].add("splash/splah_bg", 560, 560), look);
    Atlas& s1 = book["splash_1"];
    gameLogo(s1.add("splash/logo_game", 600, 320), look);
    bigButton(s1.add("splash/play_game_button", 320, 110), look, rgb(0x4CC43A));
    bigButton(s1.add("splash/connect_game_button", 320, 110), look, rgb(0x3B7FE0));
}

}  // namespace art
