// The level screen around the board: background, cloud strips of tall boards, the score
// panel (moves, stars, score, goal, the rainbow meter), the boosters bar, the tutorial
// panel and hand, and the digits of the HUD and of the points that rise from the board.
#include <cmath>
#include <string>

#include "Sections.h"

namespace art {

namespace {

// The meter's edge path in its own pixels (the game's path in full-resolution units / 2).
std::vector<Vec2> meterPath() {
    // The 21 points run strictly left to right, which meterBand needs to lay one edge out and the
    // other back. Halved, they span x 2.5 to 300 and y 29 to 91, so the band fits the 310 by 135
    // pictures.
    static const int pts[][2] = {{5, 58}, {24, 76}, {49, 96}, {77, 114}, {105, 130}, {135, 143}, {166, 153}, {197, 163},
                                 {229, 171}, {261, 176}, {300, 182}, {339, 182}, {378, 181}, {410, 177}, {442, 172},
                                 {474, 163}, {505, 153}, {535, 140}, {564, 125}, {590, 106}, {600, 99}};
    std::vector<Vec2> out;
    // Dividing by 2.0 keeps the half pixels: {5, 58} becomes {2.5, 29}.
    for (const auto& p : pts) out.push_back({p[0] / 2.0, p[1] / 2.0});
    return out;
}

// Closes a band between two copies of the path, one moved down by `top` and the other by `bottom`.
// The second copy is walked backwards so the outline goes around instead of crossing itself. The
// offsets are vertical, so meterBand(-5, 35) is 40 pixels high along the path but looks thinner
// across its steep ends.
Path meterBand(double top, double bottom) {
    const auto path = meterPath();
    std::vector<Vec2> poly;
    for (const auto& p : path) poly.push_back({p.x, p.y + top});
    for (auto it = path.rbegin(); it != path.rend(); ++it) poly.push_back({it->x, it->y + bottom});
    Path band;
    band.smoothClosed(poly, 0.3);
    return band;
}

// Paints from back to front, each layer covering the one before: sky, rays, clouds, far hill, near
// hill, flowers.
void background(Canvas& c, Look& look) {
    const double w = c.width(), h = c.height();
    c.fill(Path().rect(0, 0, w, h), Paint::linear({0, 0}, {0, h}, {{0, rgb(0x6CC4F4)}, {0.55, rgb(0xBDE8FF)}, {1, rgb(0xE8F8E0)}}));
    // Sun rays from the upper middle.
    sunRays(c, w / 2, h * 0.2, 12, w * 0.12, w, withAlpha(kWhite, 0.16f));
    // Restarting the generator makes the scene independent of whatever drew random numbers
    // earlier. Clouds and flowers share one sequence, so changing the number of clouds also moves
    // the flowers.
    look.seed(8);
    for (int k = 0; k < 5; ++k)
        look.fluffyCloud(c, look.random(-40, w - 80), look.random(20, h * 0.4), look.random(90, 150), look.random(40, 60),
                         withAlpha(kWhite, 0.9f), withAlpha(rgb(0xDDEEFF), 0.9f));
    // Rolling hills.
    Path far, near;
    // Each hill is a wavy top edge from left to right, closed through the two bottom corners so
    // that the fill reaches the ground.
    far.moveTo(0, h * 0.72).cubicTo(w * 0.25, h * 0.6, w * 0.5, h * 0.78, w * 0.75, h * 0.64).cubicTo(w * 0.88, h * 0.58, w, h * 0.66, w, h * 0.66).lineTo(w, h).lineTo(0, h).close();
    c.fill(far, Paint::linear({0, h * 0.6}, {0, h}, rgb(0x8FD48A), rgb(0x5DAA5A)));
    near.moveTo(0, h * 0.86).cubicTo(w * 0.3, h * 0.76, w * 0.6, h * 0.92, w, h * 0.8).lineTo(w, h).lineTo(0, h).close();
    c.fill(near, Paint::linear({0, h * 0.78}, {0, h}, rgb(0x7ACC4A), rgb(0x4E9E34)));
    for (int k = 0; k < 18; ++k) {
        // The near hill's edge never dips below 0.86 of the height, so flowers starting at 0.88
        // all stand on it. The 6 pixels kept at the bottom hold the whole dot of radius 3 inside.
        const double x = look.random(0, w), y = look.random(h * 0.88, h - 6);
        c.fill(Path().circle(x, y, 3), k % 2 ? rgb(0xFFF4A0) : rgb(0xFF9AC8));
    }
}

// A strip piece whose left and right edges match, so copies laid side by side join.
void cloudStrip(Canvas& c, Color top, Color bottom) {
    const double w = c.width(), h = c.height();
    Path p;
    p.rect(0, h * 0.5, w, h * 0.5);
    // The first and last circles sit on the side edges, so each shows one half and the next copy
    // supplies the other. At 128 by 56 the big puffs have radius 23.5 at x 0, 64 and 128, and the
    // small ones fill the gaps at 32 and 96.
    for (double x : {0.0, w * 0.5, w}) p.circle(x, h * 0.52, h * 0.42);
    for (double x : {w * 0.25, w * 0.75}) p.circle(x, h * 0.6, h * 0.32);
    c.save();
    c.clip(Path().rect(0, 0, w, h));
    c.fill(p, Paint::linear({0, 0}, {0, h}, top, bottom));
    c.restore();
}

void starPanel(Canvas& c, Look& look) {
    // Upright, as it stands in the landscape strip; the portrait strip turns it.
    look.panel(c, 4, 4, c.width() - 8, c.height() - 8, 30, kPanelTop, kPanelBottom, kPanelRim);
    // The dents are at fixed heights, 142 and then 81 pixels apart, so they don't follow a change
    // of the picture's size as the panel does.
    for (double y : {67.0, 209.0, 290.0}) c.fill(Path().circle(36, y, 24), withAlpha(rgb(0x1A0A40), 0.25f));
}

void scorePlate(Canvas& c, Look& look) {
    // The cloud goes first because the panel, starting at y 58, has to cover its lower 16 pixels.
    look.fluffyCloud(c, 20, 4, 130, 70, withAlpha(kWhite, 0.95f), withAlpha(rgb(0xD8E6FF), 0.95f));
    look.panel(c, 10, 58, 150, 62, 24, kPanelTop, kPanelBottom, kPanelRim);
    c.fill(Path().roundRect(22, 68, 126, 42, 18), withAlpha(rgb(0x1A0A40), 0.35f));
}

// One plate serves two layouts: the panel follows the picture's size, while the caller places the
// dark dent for the icon.
void goalPlate(Canvas& c, Look& look, double iconX, double iconY) {
    look.panel(c, 4, 4, c.width() - 8, c.height() - 8, 28, kPanelTop, kPanelBottom, kPanelRim);
    c.fill(Path().circle(iconX, iconY, 30), withAlpha(rgb(0x1A0A40), 0.3f));
}

void movesBadge(Canvas& c, Look& look) {
    // The ribbon comes before the disc, which reaches down to y 110 and overlaps its top. The word
    // is lettered last, at y 113, the middle of the ribbon, so the disc's rim can't cover it.
    look.panel(c, 6, 100, 130, 26, 13, rgb(0xFFCF3A), rgb(0xF09A1A), rgb(0x8A4A08));
    const Path disc = Path().circle(71, 58, 52);
    c.stroke(disc, 8, kPanelRim);
    c.fill(disc, Paint::radial({58, 40}, 70, rgb(0x9E7AF0), rgb(0x4A2A96)));
    c.stroke(Path().circle(71, 58, 44), 3, withAlpha(kWhite, 0.3f));
    look.lettering(c, "MOVES", 17, 71, 113, rgb(0xFFF4C0), rgb(0x8A4A08), 2, 1);
}

void hand(Canvas& c) {
    // A pointing hand whose fingertip is at the picture's pivot (20, 25).
    const Color skin = rgb(0xFFD2A8), line = rgb(0x8A4A2A);
    Path finger = Path().roundRect(10, 14, 20, 56, 10);
    Path palm = Path().roundRect(14, 56, 64, 52, 22);
    Path fingers;
    fingers.roundRect(30, 50, 18, 30, 9).roundRect(46, 54, 18, 28, 9).roundRect(62, 60, 16, 26, 8);
    // Joining the parts into one path lets a single fill hide the outlines where they overlap.
    // Stroked and filled one by one, the finger and palm would show seams.
    Path all;
    all.append(finger).append(palm).append(fingers);
    c.shadow(all, withAlpha(rgb(0x000000), 0.3f), 6, 4, 5);
    c.stroke(all, 5, line);
    c.fill(all, Paint::linear({0, 14}, {0, 110}, lighter(skin, 0.3f), skin));
    c.stroke(Path().roundRect(26, 108, 56, 12, 4), 3, line);
    c.fill(Path().roundRect(26, 108, 56, 12, 4), rgb(0x4AA0F0));
    c.fill(Path().ellipse(18, 24, 5, 8), withAlpha(kWhite, 0.5f));
}

void tutorialPanel(Canvas& c, Look& look) {
    // A speech bubble for the text, with a friendly green creature telling it.
    Path bubble;
    bubble.roundRect(130, 26, 326, 128, 34);
    // The tail's base lies 20 pixels inside the bubble, whose left side is at 130, so the two
    // merge once the fill covers the inner outline.
    bubble.polygon({{150, 72}, {104, 100}, {150, 118}});
    c.shadow(bubble, withAlpha(rgb(0x000000), 0.3f), 8, 0, 5);
    c.stroke(bubble, 8, kPanelRim);
    c.fill(bubble, Paint::linear({0, 26}, {0, 154}, kPanelTop, kPanelBottom));
    c.stroke(Path().roundRect(138, 34, 310, 112, 28), 2.5, withAlpha(kWhite, 0.3f));
    look.creature(c, 1, 62, 96, 48);
    // A little scholar's cap.
    Path cap;
    // The cap has fixed coordinates matched to the creature above, so move both together. It is
    // drawn afterwards to lie over the head, and the tassel starts at its middle.
    cap.polygon({{20, 44}, {62, 26}, {104, 44}, {62, 60}});
    c.stroke(cap, 3, kInk);
    c.fill(cap, rgb(0x3A2A6A));
    Path tassel;
    tassel.moveTo(62, 43).lineTo(96, 50).lineTo(98, 68);
    c.stroke(tassel, 2.5, rgb(0xFFCC2E));
}

// `p` runs from 0 to 1 as the rings grow, thin out and fade. Halfway, the outer ring has radius
// 18, line width 3.5 and alpha 0.5; at 1 both are fully transparent. The largest radius, 30, stays
// within the 64-pixel frame.
void ripple(Canvas& c, double p) {
    const double cx = c.width() / 2.0, cy = c.height() / 2.0;
    const float a = static_cast<float>(1 - p);
    c.stroke(Path().circle(cx, cy, 6 + 24 * p), 5 * (1 - p) + 1, withAlpha(kWhite, a));
    c.stroke(Path().circle(cx, cy, 3 + 14 * p), 3 * (1 - p) + 0.5, withAlpha(rgb(0xFFE27A), a * 0.8f));
}

void boosterPanel(Canvas& c, Look& look) {
    look.panel(c, 4, 6, c.width() - 8, c.height() - 12, 36, kPanelTop, kPanelBottom, kPanelRim);
}

void infinity(Canvas& c) {
    // Traces a lemniscate, the figure eight lying on its side. The divisor stays between 1 and 2,
    // so it can't reach zero. Step 80 would repeat step 0, so the loop stops before it and the
    // polygon closes itself.
    std::vector<Vec2> pts;
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, a = c.width() * 0.36;
    for (int i = 0; i < 80; ++i) {
        const double t = 2 * kPi * i / 80;
        const double d = 1 + std::sin(t) * std::sin(t);
        pts.push_back({cx + a * std::cos(t) / d, cy + a * std::sin(t) * std::cos(t) / d});
    }
    Path loop;
    loop.polygon(pts);
    c.shadow(loop, withAlpha(rgb(0x000000), 0.35f), 3, 0, 3);
    // Strokes go from wide to narrow, each leaving a border of the last: 15 under 8 shows 3.5
    // pixels of rim on either side.
    c.stroke(loop, 15, kPanelRim);
    c.stroke(loop, 8, rgb(0xFFE27A));
    c.stroke(loop, 3, withAlpha(kWhite, 0.7f));
}

}  // namespace

// Fills two atlases: gm_0 with the scenery, tutorial and meter, gm_1 with the plates, stars and
// digits. Many helpers use fixed pixel positions, so a size passed to `add` can't be changed
// alone.
void drawLevelHud(AtlasBook& book, Look& look) {
    Atlas& g0 = book["gm_0"];
    background(g0.add("gm/bg", 512, 512), look);
    cloudStrip(g0.add("gm/scroll_border_cloud", 128, 56), kWhite, rgb(0xDCEBFF));
    cloudStrip(g0.add("gm/scroll_border_back_cloud", 128, 56), rgb(0xB8C8F0), rgb(0x8A9ED8));
    tutorialPanel(g0.add("gm/tutorial/pannel", 460, 165), look);
    hand(g0.add("gm/tutorial/hand", 100, 124));
    // Dividing by 11 rather than 12 makes the last of the twelve frames reach exactly 1, where the
    // ripple has vanished.
    for (int f = 0; f < 12; ++f) ripple(g0.add(frameName("gm/tutorial/anim_", f), 64, 64), f / 11.0);
    boosterPanel(g0.add("gm/bst/panel", 150, 130), look);
    {
        Canvas& c = g0.add("gm/bst/nr_panel", 44, 36);
        const Path pill = Path().roundRect(3, 3, 38, 30, 15);
        c.stroke(pill, 4, rgb(0x7A0A1A));
        c.fill(pill, Paint::linear({0, 3}, {0, 33}, rgb(0xFF6A6A), rgb(0xD01E2A)));
        c.fill(Path().roundRect(9, 6, 26, 8, 4), withAlpha(kWhite, 0.4f));
    }
    {
        Canvas& c = g0.add("gm/rainbow/rainbow_empty", 310, 135);
        const Path band = meterBand(-5, 35);
        c.stroke(band, 6, withAlpha(kPanelRim, 0.9f));
        c.fill(band, withAlpha(rgb(0xE8E0FF), 0.55f));
        c.save();
        c.clip(band);
        c.fill(meterBand(-5, 8), withAlpha(kWhite, 0.35f));
        c.restore();
    }
    {
        Canvas& c = g0.add("gm/rainbow/rainbow", 310, 135);
        // Same band and picture size as rainbow_empty, so the full meter lies exactly over the
        // empty one. Change both together.
        const Path band = meterBand(-5, 35);
        c.stroke(band, 6, withAlpha(kPanelRim, 0.9f));
        // These repeat the values of Look::itemColor for types 4, 6, 3, 1, 5 and 2, so a palette
        // change has to be made here too.
        const Color stripes[6] = {rgb(0xF0443C), rgb(0xFF8F24), rgb(0xFFCC2E), rgb(0x5BC93A), rgb(0x3A9CF2), rgb(0xA259E6)};
        c.save();
        c.clip(band);
        // Each stripe is 40 / 6, about 6.67 pixels high, plus 0.8 that runs under the next one to
        // avoid hairline gaps. The last ends at 35.8, and the clip cuts off the excess.
        for (int k = 0; k < 6; ++k) c.fill(meterBand(-5 + k * 40.0 / 6, -5 + (k + 1) * 40.0 / 6 + 0.8), stripes[k]);
        c.fill(meterBand(-5, 6), withAlpha(kWhite, 0.4f));
        c.restore();
    }
    {
        Canvas& c = g0.add("gm/rainbow/lighting", 18, 44);
        Path bolt;
        bolt.polygon({{11, 1}, {3, 24}, {9, 24}, {6, 43}, {16, 16}, {10, 16}, {14, 1}});
        c.stroke(bolt, 3, rgb(0x8A4A08));
        c.fill(bolt, Paint::linear({0, 0}, {0, 44}, rgb(0xFFF6A0), rgb(0xFFB020)));
    }

    Atlas& g1 = book["gm_1"];
    movesBadge(g1.add("gm/moves", 150, 130), look);
    starPanel(g1.add("gm/star_panel", 80, 334), look);
    scorePlate(g1.add("gm/score", 170, 135), look);
    goalPlate(g1.add("gm/goal_for_vertical", 190, 115), look, 68, 51);
    goalPlate(g1.add("gm/goal_for_horiz", 145, 110), look, 34, 46);
    // Both stars share centre and radius, so one can replace the other without a jump.
    look.starShape(g1.add("gm/star_empty", 56, 56), 28, 28, 25, false);
    look.starShape(g1.add("gm/star_full", 56, 56), 28, 28, 25, true);
    {
        Canvas& c = g1.add("gm/big_star", 104, 104);
        c.glow(Path().circle(52, 52, 30), withAlpha(rgb(0xFFF2A0), 0.8f), 14);
        look.starShape(c, 52, 52, 46, true);
    }
    {
        Canvas& c = g1.add("gm/glow", 128, 128);
        // The gradient reaches zero alpha at the circle's own radius, 63, so the glow has no
        // visible edge.
        c.fill(Path().circle(64, 64, 63), Paint::radial({64, 64}, 63, {{0, withAlpha(rgb(0xFFFBE0), 0.95f)}, {0.4, withAlpha(rgb(0xFFE27A), 0.55f)}, {1, withAlpha(rgb(0xFFC020), 0)}}));
        c.save();
        c.translate(64, 64);
        for (int k = 0; k < 8; ++k) {
            // Rotations add up, so eight turns of 45 degrees spread the rays around the full
            // circle.
            c.rotate(kPi / 4);
            Path ray;
            ray.polygon({{0, -4}, {62, 0}, {0, 4}});
            c.fill(ray, withAlpha(kWhite, 0.5f));
        }
        c.restore();
    }
    addDigits(g1, look, "gm/num0/", 54, rgb(0xFFE27A), kPanelRim, 4);
    infinity(g1.add("gm/num0/infinite", 76, 50));
    // The colour name becomes part of the picture name, so type 1 gives
    // "gm/points_numbers/green/0" to "9".
    for (int t = 1; t <= 6; ++t)
        addDigits(g1, look, std::string("gm/points_numbers/") + Look::colourName(t) + "/", 30, Look::itemColor(t),
                  darker(Look::itemColor(t), 0.65f), 2.5);
}

}  // namespace art
