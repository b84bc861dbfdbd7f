// The popups group, loaded in every scene after start-up: backdrops, corner clouds,
// close buttons, the button family, stars, boosters and their pedestals, goal pictures,
// shop packs, list rows, avatars, the side bar, the level loading screen and the
// in-level notices (banners, goal tiles, sun, balloons, the crying girl).
#include <algorithm>
#include <cmath>
#include <string>

#include "Sections.h"

namespace art {

namespace {

// Draws the popup, loading screen and in-level notice pictures in code and stores each under a
// name in one of four atlases. drawPopups is the entry point: it adds a blank canvas of a given
// size, then paints it directly or hands it to one of the helpers above. Helpers take their
// proportions from the canvas they receive, though several also use fixed pixel offsets, so a
// picture's size and its drawing must change together. Look supplies the shared glossy shapes,
// lettering and random numbers. Painting is strictly back to front, with a wide dark stroke
// usually laid under a lighter fill or a narrower stroke to make an outline.
const Color kGreen = rgb(0x4CC43A), kOrange = rgb(0xFFA01E), kBlue = rgb(0x3B7FE0), kPurple = rgb(0x9A4AE0);

// Fills the picture with a radial gradient from `top` at the centre to `bottom` outside, then lays
// faint rays from the same centre. At 256 px the radius is 192, just past the furthest corners,
// which lie about 190 px away, so the gradient is still changing right up to them.
void backdrop(Canvas& c, Color top, Color bottom, Color rays) {
    const double w = c.width(), h = c.height();
    c.fill(Path().rect(0, 0, w, h), Paint::radial({w / 2, h * 0.45}, w * 0.75, top, bottom));
    sunRays(c, w / 2, h * 0.45, 16, w * 0.1, w * 0.8, withAlpha(rays, 0.22f));
}

// Draws a cloud filling the top left corner, or its mirror image for the top right. The puff
// positions are fixed pixels chosen for a 280 by 170 picture: the lowest puff ends at y = 156 and
// the rightmost at x = 266, so a smaller canvas would cut them.
void cornerCloud(Canvas& c, bool left) {
    const double w = c.width(), h = c.height();
    c.save();
    if (!left) {
        // Together these map x to w - x: the puff centred at x = 20 lands at 260 in a 280 px
        // picture. The shift is needed because flipping alone would send the cloud to negative x.
        c.translate(w, 0);
        c.scale(-1, 1);
    }
    // Puffs along the two screen edges that meet in the corner, all inside the picture
    // except where they run off those edges.
    Path p;
    p.circle(20, 20, 100).circle(150, 10, 62).circle(228, 0, 38).circle(28, 122, 34).circle(105, 95, 40);
    c.save();
    // The mirror is already in force here, but it maps the span 0 to w onto itself, so one clip
    // serves both corners.
    c.clip(Path().rect(0, 0, w, h));
    c.shadow(p, withAlpha(rgb(0x2A3A7A), 0.35f), 10, 0, 8);
    // Stroked before the fill because each puff is a separate circle: the fill then hides the arcs
    // that cross inside the cloud and leaves just the outer contour.
    c.stroke(p, 4, withAlpha(rgb(0xB8C8EE), 0.9f));
    c.fill(p, Paint::linear({0, 0}, {0, h}, kWhite, rgb(0xDDE8FF)));
    c.restore();
    c.restore();
}

// Draws a round red button with a white cross, centred on the canvas. Every measure follows from
// r, so the caller must leave a margin: radius 32 in a 72 px picture leaves 4 px on each side.
void closeButton(Canvas& c, Look& look, double r) {
    const double cx = c.width() / 2.0, cy = c.height() / 2.0;
    look.glossy(c, Path().circle(cx, cy, r), rgb(0xF0443C), r * 0.1, cx, cy, r);
    Path x;
    x.moveTo(cx - r * 0.36, cy - r * 0.36).lineTo(cx + r * 0.36, cy + r * 0.36);
    // The second moveTo starts a new open line in the same path. Keeping both arms in one path
    // lets the dark pass go under both white arms; stroked arm by arm, the second dark edge would
    // cut across the first white one.
    x.moveTo(cx + r * 0.36, cy - r * 0.36).lineTo(cx - r * 0.36, cy + r * 0.36);
    c.stroke(x, r * 0.34, rgb(0x7A0A12));
    c.stroke(x, r * 0.2, kWhite);
}

// A check box: a rounded square 4 px in from the picture's edges, lighter at the top.
void checkBox(Canvas& c, double radius, Color top, Color bottom) {
    // Only the width is read, so the picture must be square. At 50 px the box is 42 px wide, from
    // 4 to 46, and its 4 px stroke reaches 2 px further out on each side.
    const double side = c.width() - 8;
    const Path box = Path().roundRect(4, 4, side, side, radius);
    c.stroke(box, 4, kPanelRim);
    c.fill(box, Paint::linear({0, 4}, {0, 4 + side}, top, bottom));
}

// A green tick from `a` down to `b` and up to `d`.
void tick(Canvas& c, Vec2 a, Vec2 b, Vec2 d) {
    Path t;
    t.moveTo(a.x, a.y).lineTo(b.x, b.y).lineTo(d.x, d.y);
    // Same line twice: 10 px dark, then 6 px bright, which leaves a 2 px dark edge on both sides.
    c.stroke(t, 10, rgb(0x1E5A12));
    c.stroke(t, 6, rgb(0x6AE04A));
}

// Draws a head and shoulders in one flat colour. The head ends 0.13 r below cy and the shoulders
// begin at 0.12 r, so the two just meet. The figure is not centred on cy: it runs from 0.63 r
// above to 1.12 r below, which callers must allow for or clip.
void silhouette(Canvas& c, double cx, double cy, double r, Color col) {
    c.fill(Path().circle(cx, cy - r * 0.25, r * 0.38), col);
    c.fill(Path().ellipse(cx, cy + r * 0.62, r * 0.7, r * 0.5), col);
}

// Draws a placeholder avatar: a rounded square with a pale figure cut off by its lower edge. The
// canvas is taken to be square, since just its width is read.
void avatarDisc(Canvas& c, Color bg) {
    const double s = c.width();
    const Path disc = Path().roundRect(3, 3, s - 6, s - 6, s * 0.22);
    c.fill(disc, Paint::linear({0, 0}, {0, s}, lighter(bg, 0.3f), bg));
    c.save();
    // The figure is larger than the frame: at 64 px its shoulders reach y = 71.8 while the frame
    // ends at 61. The clip trims them, and the border is stroked after the restore so that its
    // outer half is not trimmed too.
    c.clip(disc);
    silhouette(c, s / 2, s / 2 + 4, s * 0.5, withAlpha(kWhite, 0.85f));
    c.restore();
    c.stroke(disc, 3, withAlpha(darker(bg, 0.4f), 0.9f));
}

// Draws the booster named by `id`; an id that matches none of the tested names falls through to
// the "+5" disc. The outer save and restore undo the hammer's move and turn, so the padlock can be
// placed in plain picture coordinates whichever branch ran.
void boosterPicture(Canvas& c, Look& look, const std::string& id, bool locked) {
    const double s = c.width(), m = s / 2;
    c.save();
    if (id == "bst_hammer") {
        // Moves the origin to the centre so the hammer turns about it, by about 34 degrees. Its
        // parts are in fixed pixels, unlike the other boosters, so it does not grow with the
        // canvas.
        c.translate(m, m);
        c.rotate(-0.6);
        const Path handle = Path().roundRect(-6, -8, 12, 46, 5);
        look.glossy(c, handle, rgb(0xC07A3A), 2, 0, 14, 20);
        // Drawn after the handle: the handle's top at -8 runs 4 px under the head's lower edge at
        // -4, which hides the joint.
        const Path head = Path().roundRect(-30, -32, 60, 28, 8);
        look.glossy(c, head, rgb(0x9AA2B8), 2.5, 0, -18, 28);
        c.fill(Path().roundRect(-30, -12, 60, 8, 3), withAlpha(rgb(0x40485A), 0.5f));
    } else if (id == "bst_colorbomb") {
        const Path ball = Path().circle(m, m + 2, s * 0.36);
        c.stroke(ball, 4, kInk);
        c.save();
        c.clip(ball);
        // Six coloured sectors of 60 degrees, each a fan of 11 points from the ball's centre. The
        // points lie at distance s, far outside the ball's 0.36 s, so the straight edges between
        // them never show once the clip cuts them to the circle.
        for (int k = 0; k < 6; ++k) {
            Path wedge;
            wedge.moveTo(m, m + 2);
            for (int st = 0; st <= 10; ++st) {
                const double a = 2 * kPi * (k + st / 10.0) / 6;
                wedge.lineTo(m + std::cos(a) * s, m + 2 + std::sin(a) * s);
            }
            wedge.close();
            c.fill(wedge, Look::itemColor(k + 1));
        }
        // One shading gradient over the finished sectors, light near the upper left and darker
        // further out, to make the flat colours read as a ball.
        c.fill(ball, Paint::radial({m - 10, m - 10}, s * 0.5, withAlpha(kWhite, 0.5f), withAlpha(rgb(0x000000), 0.3f)));
        c.restore();
        Path st;
        st.star(m, m + 3, 5, s * 0.14, s * 0.07, 0, 0.15);
        c.fill(st, kWhite);
    } else if (id == "bst_crossblaster") {
        const Path disc = Path().circle(m, m, s * 0.3);
        look.glossy(c, disc, rgb(0xFF8F24), 2.5, m, m, s * 0.3);
        // One arrowhead drawn above the centre and repeated at quarter turns. The save and restore
        // inside the loop matter: without them each turn would add to the last, giving 0, 90, 270
        // and 540 degrees instead of four even directions.
        for (int k = 0; k < 4; ++k) {
            c.save();
            c.translate(m, m);
            c.rotate(k * kPi / 2);
            Path a;
            a.roundPolygon(0, -s * 0.38, 3, s * 0.1, 0, 0.2);
            c.stroke(a, 4, rgb(0x7A3A08));
            c.fill(a, kWhite);
            c.restore();
        }
    } else if (id == "bst_tractor") {
        const Path cab = Path().roundRect(s * 0.18, s * 0.2, s * 0.3, s * 0.34, 6);
        look.glossy(c, cab, rgb(0x4CC43A), 2, s * 0.33, s * 0.37, s * 0.2);
        c.fill(Path().roundRect(s * 0.23, s * 0.25, s * 0.2, s * 0.14, 3), rgb(0xBFE8FF));
        const Path hood = Path().roundRect(s * 0.4, s * 0.38, s * 0.44, s * 0.2, 6);
        look.glossy(c, hood, rgb(0x4CC43A), 2, s * 0.6, s * 0.48, s * 0.22);
        // Each entry is a wheel's centre and radius, painted as an ink rim, a dark tyre and a
        // yellow hub at 0.45 of the radius. Wheels come last so they cover the lower edges of the
        // cab and hood.
        for (auto [x, y, r] : {std::tuple{s * 0.3, s * 0.7, s * 0.17}, std::tuple{s * 0.74, s * 0.72, s * 0.12}}) {
            c.stroke(Path().circle(x, y, r), 3, kInk);
            c.fill(Path().circle(x, y, r), rgb(0x2E2E3A));
            c.fill(Path().circle(x, y, r * 0.45), rgb(0xFFCC2E));
        }
    } else {  // bst_5moves
        const Path disc = Path().circle(m, m, s * 0.38);
        look.glossy(c, disc, rgb(0x3A9CF2), 3, m, m, s * 0.38);
        look.lettering(c, "+5", s * 0.42, m, m + 1, rgb(0xFFE27A), kPanelRim, 3);
    }
    c.restore();
    // Greying works on what is already painted, so it has to come before the padlock, which keeps
    // its own colours.
    if (locked) {
        // Greyed out, with a padlock.
        c.desaturate(0.85f);
        const double lx = s * 0.72, ly = s * 0.72;
        // The shackle is a full rounded rectangle from ly - 22 down to ly. The lock's body,
        // painted next from ly - 8, hides its lower part and leaves an arch.
        c.stroke(Path().roundRect(lx - 9, ly - 22, 18, 22, 9), 5, kInk);
        c.stroke(Path().roundRect(lx - 9, ly - 22, 18, 22, 9), 2.5, rgb(0xC8CCD8));
        const Path body = Path().roundRect(lx - 14, ly - 8, 28, 22, 5);
        look.glossy(c, body, rgb(0xFFC52A), 2, lx, ly + 3, 14);
        c.fill(Path().circle(lx, ly + 2, 3), kInk);
    }
}

// Draws a low round stand, gold when lit and dull violet otherwise. Widths scale with the canvas
// but heights are fixed for a 56 px tall picture. The glow goes first so the stand covers its
// middle, and the top disc goes last so it hides the straight upper edge of the side.
void pedestal(Canvas& c, Look& look, bool lit) {
    const double w = c.width();
    if (lit) c.glow(Path().ellipse(w / 2, 26, w * 0.45, 16), withAlpha(rgb(0xFFF2A0), 0.9f), 10);
    const Path top = Path().ellipse(w / 2, 24, w * 0.44, 14);
    const Path side = Path().roundRect(w * 0.06, 24, w * 0.88, 26, 10);
    const Color col = lit ? rgb(0xFFC52A) : rgb(0x8A7AB8);
    look.glossy(c, side, darker(col, 0.15f), 2.5, w / 2, 40, w * 0.4);
    look.glossy(c, top, col, 2.5, w / 2, 20, w * 0.4);
}

// Draws a level goal chosen by number, 0 to 4; other values get the sapling. drawPopups uses it
// twice, at 84 px for the popups and at 72 px under the icon names, so the numbering here has to
// match the order of that name list.
void goalPicture(Canvas& c, Look& look, int kind) {
    const double s = c.width(), m = s / 2;
    switch (kind) {
        case 0: look.starShape(c, m, m, s * 0.42, true); break;  // points
        case 1: {  // stone walls
            const Path b = Path().roundRect(s * 0.12, s * 0.16, s * 0.76, s * 0.68, 10);
            look.glossy(c, b, rgb(0xA4A8B8), 2.5, m, m, s * 0.4);
            c.save();
            c.clip(b);
            // Two mortar lines split the wall into three courses, and the upright joints below are
            // staggered: one in the middle, then two at 0.3 and 0.7, then one in the middle again.
            // The lines run the picture's full width and rely on the clip to stop at the wall.
            for (double y : {s * 0.38, s * 0.6}) c.fill(Path().rect(0, y, s, 3), withAlpha(rgb(0x4A4C5A), 0.8f));
            for (auto [x, y0] : {std::pair{s * 0.5, s * 0.16}, std::pair{s * 0.3, s * 0.38}, std::pair{s * 0.7, s * 0.38}, std::pair{s * 0.5, s * 0.6}})
                c.fill(Path().rect(x, y0, 3, s * 0.22), withAlpha(rgb(0x4A4C5A), 0.8f));
            c.restore();
            break;
        }
        case 2: {  // grass
            // Restarts the shared random numbers, so the blades come out the same however many
            // were drawn from `look` before. Adding a random call inside the loop would reshape
            // the blades after it.
            look.seed(4);
            for (int k = 0; k < 14; ++k) {
                // The 14 roots are spread from 0.14 s to about 0.82 s. Length is drawn before
                // lean, and swapping the two would change the picture for the same seed.
                const double x = s * 0.14 + k * s * 0.052, len = s * look.random(0.35, 0.6), lean = look.random(-6, 6);
                Path blade;
                // Up one side to the tip and back down the other: the base is 8 px wide and both
                // curves end at the same leaning point.
                blade.moveTo(x - 4, s * 0.86).quadTo(x + lean * 0.4, s * 0.86 - len * 0.6, x + lean, s * 0.86 - len).quadTo(x + lean * 0.2, s * 0.86 - len * 0.5, x + 4, s * 0.86).close();
                c.stroke(blade, 2, rgb(0x2F6E1A));
                c.fill(blade, k % 2 ? rgb(0x6BC43C) : rgb(0x9BE05A));
            }
            break;
        }
        case 3: {  // keys: the pink creature with its key
            const double r = s * 0.34;
            Path fur;
            // Fourteen points with valleys at 0.88 of the radius make a shallow, rounded zigzag
            // that reads as a furry edge.
            fur.star(m, m + 4, 14, r, r * 0.88, 0, 0.45);
            look.glossy(c, fur, rgb(0xFF7DC2), 2.5, m, m + 4, r);
            look.eyes(c, m, m + 2, r * 1.05, 1, rgb(0xFF7DC2));
            c.stroke(Path().circle(m + r * 0.5, m - r * 0.95, 5), 4, rgb(0x9A6A08));
            c.stroke(Path().circle(m + r * 0.5, m - r * 0.95, 5), 2, rgb(0xFFD23A));
            break;
        }
        default: {  // trees to water: a watering can over a sapling
            Path trunk = Path().roundRect(m - 4, m, 8, s * 0.36, 3);
            c.fill(trunk, rgb(0x8A5428));
            Path crown;
            crown.circle(m - 12, m - 2, 13).circle(m + 12, m - 2, 13).circle(m, m - 14, 16);
            look.glossy(c, crown, rgb(0x5BC93A), 2.5, m, m - 8, 22);
            // Three water drops, 16 px apart, with the middle one 6 px lower because k % 2 is 1
            // just for k = 1.
            for (int k = 0; k < 3; ++k) c.fill(Look::drop(m - 16 + k * 16, s * 0.14 + (k % 2) * 6, 4), rgb(0x6ABAF8));
            break;
        }
    }
}

// Draws one of four switches: a note for music or a speaker for sound, on a blue disc when on and
// a grey one when off. Sound waves appear for sound that is on, while the red slash marks either
// kind when off.
void sideBarButton(Canvas& c, Look& look, bool music, bool on) {
    const double s = c.width(), m = s / 2;
    look.glossy(c, Path().circle(m, m, s * 0.44), on ? rgb(0x3A9CF2) : rgb(0x8A8FA8), 3, m, m, s * 0.44);
    if (music) {
        Path note;
        note.circle(m - 8, m + 12, 7).circle(m + 10, m + 8, 7);
        // The two stems and the beam as one outline. Its points run clockwise on screen, the
        // winding the circles have, so a non-zero fill keeps the places where stems meet note
        // heads solid.
        note.polygon({{m - 3, m + 12}, {m - 3, m - 16}, {m + 15, m - 20}, {m + 15, m + 8}, {m + 12, m + 8}, {m + 12, m - 14}, {m - 0, m - 11}, {m, m + 12}});
        c.fill(note, kWhite);
    } else {
        Path speaker;
        speaker.polygon({{m - 18, m - 7}, {m - 8, m - 7}, {m + 4, m - 17}, {m + 4, m + 17}, {m - 8, m + 7}, {m - 18, m + 7}});
        c.fill(speaker, kWhite);
        if (on) {
            // Each wave bulges to the right through three points. For r = 10 they are 11, 16 and
            // 11 px right of the centre, at heights -8, 0 and 8.
            for (double r : {10.0, 18.0}) {
                Path wave;
                wave.smoothOpen({{m + 6 + r * 0.5, m - r * 0.8}, {m + 6 + r, m}, {m + 6 + r * 0.5, m + r * 0.8}});
                c.stroke(wave, 3.5, kWhite);
            }
        }
    }
    if (!on) {
        Path slash;
        slash.moveTo(m - 20, m + 20).lineTo(m + 20, m - 20);
        c.stroke(slash, 8, rgb(0x7A0A12));
        c.stroke(slash, 4, rgb(0xF0443C));
    }
}

// Draws the tab that opens and closes the side bar: blue for scene 0, purple for any other, and
// lighter when `on`. The symbol shows what a press will do, an arrow back when open and a gear
// when closed.
void settingsTab(Canvas& c, Look& look, int scene, bool on) {
    const double w = c.width(), h = c.height();
    const Color col = scene == 0 ? rgb(0x3A9CF2) : kPurple;
    Path tab;
    // Starts 20 px left of the picture so that the clip cuts away the rounded left corners. The
    // tab looks attached to the screen edge and is rounded on the right alone, ending 4 px short
    // of the picture's width.
    tab.roundRect(-20, 4, w + 16, h - 8, 22);
    c.save();
    c.clip(Path().rect(0, 0, w, h));
    look.glossy(c, tab, on ? lighter(col, 0.15f) : col, 3, w / 2, h / 2, w * 0.6);
    c.restore();
    // A gear, or an arrow pointing back when the bar is open.
    const double cx = w / 2 - 2, cy = h / 2;
    if (on) {
        Path arrow;
        arrow.polygon({{cx + 10, cy - 16}, {cx - 12, cy}, {cx + 10, cy + 16}});
        c.stroke(arrow, 6, kPanelRim);
        c.fill(arrow, kWhite);
    } else {
        Path gear;
        gear.star(cx, cy, 8, 18, 13, 0, 0.2);
        c.stroke(gear, 3, kPanelRim);
        c.fill(gear, kWhite);
        // The gear's hole is a dot in the tab's colour, not a real opening. It matches because
        // this branch runs just when the tab is painted in plain `col`.
        c.fill(Path().circle(cx, cy, 6), col);
    }
}

// Draws a lightning bolt snapped in two. The halves are 0.06 s apart, 7.2 px at 120 px, and their
// 5 px strokes take 2.5 px from each side, so a thicker outline or a smaller picture would soon
// close the gap.
void brokenLightning(Canvas& c) {
    const double s = c.width();
    c.glow(Path().circle(s / 2, s / 2, s * 0.3), withAlpha(rgb(0xFFE27A), 0.6f), 14);
    Path top, bottom;
    top.polygon({{s * 0.58, s * 0.06}, {s * 0.26, s * 0.5}, {s * 0.44, s * 0.5}, {s * 0.52, s * 0.42}});
    bottom.polygon({{s * 0.5, s * 0.56}, {s * 0.62, s * 0.56}, {s * 0.38, s * 0.94}, {s * 0.46, s * 0.62}});
    for (const Path* p : {&top, &bottom}) {
        c.stroke(*p, 5, rgb(0x8A4A08));
        // The gradient spans the whole picture, not each piece, so the colour carries on across
        // the break.
        c.fill(*p, Paint::linear({0, 0}, {0, s}, rgb(0xFFF6A0), rgb(0xFFA020)));
    }
}

void coinPack(Canvas& c, Look& look, int n) {
    const double w = c.width(), h = c.height();
    // A pile: rows of coins from the bottom up, bigger packs piling higher.
    const int coins = 2 + n * 2;
    const double r = h * 0.17;
    int placed = 0;
    // Rows hold at most 5, 4, 3, 2 and 1 coins. Pack 1 has 4 coins in one row, and pack 5 has 12
    // as 5, 4 and 3. The limit is 15 coins, so from pack 7 on the capacity test ends the loop
    // before the count is reached.
    for (int row = 0, capacity = 5; placed < coins && capacity > 0; ++row, --capacity) {
        const int count = std::min(capacity, coins - placed);
        // Each row is centred on what it really holds: four coins sit at -1.5, -0.5, 0.5 and 1.5
        // steps. A step is 1.2 radii, so neighbours overlap.
        for (int k = 0; k < count; ++k, ++placed)
            look.coin(c, w / 2 + (k - (count - 1) / 2.0) * r * 1.2, h - r - 4 - row * r * 0.95, r);
    }
}

void barPack(Canvas& c, Look& look, int n) {
    const double w = c.width(), h = c.height();
    int placed = 0;
    // Stacks n + 1 bars in rows of 3, 2 and 1, so pack 5 fills the pile with 6. Places are centred
    // on a full row, not on the bars present: pack 1 has two bars, in the left and middle places.
    for (int row = 0; row < 3 && placed < n + 1; ++row)
        for (int k = 0; k < 3 - row && placed < n + 1; ++k, ++placed)
            look.goldBar(c, w * 0.5 + (k - (2 - row) / 2.0) * w * 0.3, h * 0.8 - row * h * 0.24, w * 0.34);
    if (n >= 4) look.sparkle(c, w * 0.82, h * 0.2, 10, rgb(0xFFF6C0));
}

// A banner strip tile: even across its width, so tiles laid side by side join.
void bannerTile(Canvas& c, Color top, Color bottom, Color trim) {
    const double w = c.width(), h = c.height();
    // The body runs 2 px under each trim band, from 10 to h - 10, so no seam can show between
    // them. The bands and edge lines are painted over it.
    c.fill(Path().rect(0, 10, w, h - 20), Paint::linear({0, 10}, {0, h - 10}, top, bottom));
    c.fill(Path().rect(0, 4, w, 8), trim);
    c.fill(Path().rect(0, h - 12, w, 8), trim);
    c.fill(Path().rect(0, 0, w, 4), withAlpha(darker(trim, 0.5f), 0.9f));
    c.fill(Path().rect(0, h - 4, w, 4), withAlpha(darker(trim, 0.5f), 0.9f));
    c.fill(Path().rect(0, 12, w, 6), withAlpha(kWhite, 0.25f));
}

// Draws a balloon centred across the picture, with heights fixed for a 140 px tall canvas. The
// string goes first and the knot last, since the knot, from y = 98 to 106, covers both the
// balloon's lower tip at 100 and the string's start at 104.
void balloon(Canvas& c, Look& look, Color col) {
    const double w = c.width();
    Path string;
    string.smoothOpen({{w / 2, 104}, {w / 2 + 6, 116}, {w / 2 - 4, 126}, {w / 2, 138}});
    c.stroke(string, 1.6, rgb(0x6A6A7A));
    Path body;
    body.smoothClosed({{w / 2, 4}, {w / 2 + 38, 28}, {w / 2 + 34, 72}, {w / 2, 100}, {w / 2 - 34, 72}, {w / 2 - 38, 28}});
    look.glossy(c, body, col, 2.5, w / 2, 50, 42);
    Path knot;
    knot.polygon({{w / 2 - 6, 106}, {w / 2 + 6, 106}, {w / 2, 98}});
    c.fill(knot, darker(col, 0.2f));
}

// Draws the figure in fixed pixels for a 144 by 200 picture, mirrored about x = 71. Paint order
// does the joining: the dress hem at 158 covers the tops of the legs at 150, and the head covers
// the inner parts of the pigtails.
void girlCrying(Canvas& c, Look& look) {
    const Color skin = rgb(0xFFD8B8), hair = rgb(0xB0502A), dress = rgb(0xF06AA0);
    // Dress and legs.
    Path legs;
    legs.roundRect(52, 150, 12, 40, 5).roundRect(78, 150, 12, 40, 5);
    c.stroke(legs, 3, rgb(0x6A3A2A));
    c.fill(legs, skin);
    c.fill(Path().roundRect(46, 184, 22, 12, 6), rgb(0x5A2A6A));
    c.fill(Path().roundRect(74, 184, 22, 12, 6), rgb(0x5A2A6A));
    Path body;
    body.polygon({{50, 96}, {92, 96}, {112, 158}, {30, 158}});
    look.glossy(c, body, dress, 3, 71, 128, 40);
    // Arms hanging down, fists clenched.
    Path arms;
    arms.moveTo(52, 104).quadTo(36, 122, 38, 142).moveTo(90, 104).quadTo(106, 122, 104, 142);
    c.stroke(arms, 12, rgb(0x6A3A2A));
    c.stroke(arms, 8, skin);
    c.fill(Path().circle(38, 144, 7), skin);
    c.stroke(Path().circle(38, 144, 7), 2.5, rgb(0x6A3A2A));
    c.fill(Path().circle(104, 144, 7), skin);
    c.stroke(Path().circle(104, 144, 7), 2.5, rgb(0x6A3A2A));
    // Head with pigtails.
    c.fill(Path().circle(32, 46, 14), hair);
    c.fill(Path().circle(110, 46, 14), hair);
    const Path head = Path().circle(71, 52, 34);
    c.stroke(head, 3.5, rgb(0x6A3A2A));
    c.fill(head, Paint::radial({62, 40}, 46, lighter(skin, 0.3f), skin));
    Path fringe;
    // Goes over the top of the head from temple to temple, then back through (71, 34) in two arcs,
    // which gives the hair its parted lower edge.
    fringe.moveTo(38, 46).cubicTo(40, 12, 102, 12, 104, 46).quadTo(90, 30, 71, 34).quadTo(52, 30, 38, 46).close();
    c.fill(fringe, hair);
    // `side` is -1, then 1, and is multiplied into each distance from x = 71, so one set of
    // numbers makes both halves of the face.
    for (int side = -1; side <= 1; side += 2) {
        // Eyes squeezed shut, tears running down the cheeks.
        Path shut;
        shut.smoothOpen({{71 + side * 14.0 - 8, 52}, {71 + side * 14.0, 56}, {71 + side * 14.0 + 8, 52}});
        c.stroke(shut, 3, kInk);
        Path tear;
        tear.smoothOpen({{71 + side * 16.0, 58}, {71 + side * 19.0, 68}, {71 + side * 18.0, 80}});
        c.stroke(tear, 5, rgb(0x7CC8FF, 0.9f));
        c.fill(Look::drop(71 + side * 18.0, 84, 4.5), rgb(0x7CC8FF));
        c.fill(Path().ellipse(71 + side * 22.0, 66, 6, 3.5), withAlpha(rgb(0xFF6F91), 0.45f));
    }
    // A wailing mouth.
    const Path mouth = Path().ellipse(71, 72, 8, 6);
    c.fill(mouth, rgb(0x8A2A3A));
    c.fill(Path().ellipse(71, 75, 5, 2.5), rgb(0xFF8A9A));
}

void sunFace(Canvas& c, Look& look, double cx, double cy, double r) {
    Path rays;
    rays.star(cx, cy, 12, r, r * 0.72, 0, 0.35);
    look.glossy(c, rays, rgb(0xFFB020), r * 0.05, cx, cy, r);
    look.glossy(c, Path().circle(cx, cy, r * 0.66), rgb(0xFFD23A), r * 0.05, cx, cy, r * 0.66);
    look.eyes(c, cx, cy - r * 0.08, r * 0.7, 1, rgb(0xFFD23A));
    Path smile;
    smile.smoothOpen({{cx - r * 0.25, cy + r * 0.18}, {cx, cy + r * 0.34}, {cx + r * 0.25, cy + r * 0.18}});
    c.stroke(smile, r * 0.06, kInk);
}

// Draws a 16-frame burst of 14 sparks flying out from the centre. Progress p runs from 0 in the
// first frame to exactly 1 in the last, where spark and trail opacity both reach 0, so the burst
// ends on an empty picture.
void fireworkFrames(Atlas& a, Look& look) {
    constexpr int frames = 16;
    for (int f = 0; f < frames; ++f) {
        Canvas& c = a.add(frameName("pop/fw/fw_", f), 80, 80);
        const double p = f / static_cast<double>(frames - 1);
        look.seed(17);
        for (int k = 0; k < 14; ++k) {
            const double ang = 2 * kPi * k / 14;
            // The square root makes sparks start fast and slow down: the distance is 4 px at the
            // start, about 22.5 px a third of the way through and 36 px at the end. The 6 p² term
            // below adds a slight fall that grows with time.
            const double d = 4 + 32 * std::sqrt(p);
            const double x = 40 + std::cos(ang) * d, y = 40 + std::sin(ang) * d + 6 * p * p;
            const Color col = Look::itemColor(1 + k % 6);
            Path trail;
            // The trail starts at 60% of the spark's distance and leaves out the fall, so it bends
            // down towards the spark late in the burst.
            trail.moveTo(40 + std::cos(ang) * d * 0.6, 40 + std::sin(ang) * d * 0.6).lineTo(x, y);
            c.stroke(trail, 2, withAlpha(lighter(col, 0.5f), static_cast<float>((1 - p) * 0.7)));
            c.fill(Path().circle(x, y, 3 * (1 - p) + 0.8), withAlpha(lighter(col, 0.3f), static_cast<float>(1 - p * p)));
        }
        // A white flash for the first five frames, 0 to 4, shrinking from 10 px to about 1 px. The
        // test also keeps the radius from going negative.
        if (p < 0.3) c.fill(Path().circle(40, 40, 10 * (1 - p / 0.3)), withAlpha(kWhite, 0.9f));
    }
}

void sparkleFrames(Atlas& a, Look& look) {
    constexpr int frames = 10;
    for (int f = 0; f < frames; ++f) {
        Canvas& c = a.add(frameName("pop/star_particle/sp_", f), 48, 48);
        const double p = f / static_cast<double>(frames - 1);
        // Half a sine wave: nothing at both ends and fullest in the middle, so the twinkle returns
        // to its starting look and can repeat without a jump. The larger sparkle never quite
        // vanishes, keeping 4 px and 0.3 opacity, while the smaller one fades out fully.
        const double grow = std::sin(kPi * p);
        look.sparkle(c, 24, 24, 4 + 18 * grow, withAlpha(rgb(0xFFF6C0), static_cast<float>(0.3 + 0.7 * grow)));
        look.sparkle(c, 12, 34, 6 * grow + 0.5, withAlpha(kWhite, static_cast<float>(grow)));
    }
}

}  // namespace

// Paints every picture of the group into its atlas. The names given to add are what the pictures
// are stored under, and the sizes are the canvases the helpers measure themselves by, so a new
// size needs its coordinates checked as well.
void drawPopups(AtlasBook& book, Look& look) {
    // pop_0: popup chrome and buttons.
    Atlas& p0 = book["pop_0"];
    backdrop(p0.add("pop/pop_gr0", 256, 256), rgb(0x7FD0FF), rgb(0x2E6FD0), kWhite);
    backdrop(p0.add("pop/pop_gr1", 256, 256), rgb(0xFFE27A), rgb(0xF07A1A), kWhite);
    backdrop(p0.add("pop/pop_gr2", 256, 256), rgb(0xB08AE0), rgb(0x3A2A7A), rgb(0xE0D0FF));
    cornerCloud(p0.add("pop/cloud_left", 280, 170), true);
    cornerCloud(p0.add("pop/cloud_right", 280, 170), false);
    closeButton(p0.add("pop/btn_exit", 72, 72), look, 32);
    closeButton(p0.add("pop/btn_exit2", 56, 56), look, 24);
    // Buttons and panels here are set in from the canvas by the same margin on both sides, in this
    // case 4 + 252 + 4 = 260. Keep that sum when resizing one.
    look.button(p0.add("pop/btn_0", 260, 90), 4, 4, 252, 82, kGreen);
    look.button(p0.add("pop/btn_1", 260, 90), 4, 4, 252, 82, kOrange);
    {
        Canvas& c = p0.add("pop/btn_2", 300, 90);  // the social network's button: blue, with friends on the left
        look.button(c, 4, 4, 292, 82, kBlue);
        // The friend behind is painted first and half faded, so the solid one in front overlaps it
        // clearly.
        silhouette(c, 30, 36, 30, withAlpha(kWhite, 0.6f));
        silhouette(c, 44, 40, 34, kWhite);
    }
    // The empty inbox and the leaderboard lay their connect and invite texts beside or
    // over these, three button widths wide: the buttons themselves are square icons.
    {
        Canvas& c = p0.add("pop/btn_3", 96, 90);  // connect: two friends
        look.button(c, 4, 4, 88, 82, kBlue);
        silhouette(c, 38, 38, 30, withAlpha(kWhite, 0.6f));
        silhouette(c, 54, 42, 34, kWhite);
    }
    {
        Canvas& c = p0.add("pop/btn_4", 96, 90);  // invite: a friend and a plus
        look.button(c, 4, 4, 88, 82, kPurple);
        silhouette(c, 40, 40, 34, kWhite);
        c.fill(Path().roundRect(60, 26, 24, 8, 3), kWhite);
        c.fill(Path().roundRect(68, 18, 8, 24, 3), kWhite);
    }
    {
        Canvas& c = p0.add("pop/btn_buy", 150, 70);
        look.button(c, 4, 4, 142, 62, kGreen);
        // A shopping cart, as the button has no label.
        Path cart;
        // One unbroken line: the handle, down the back, along the base, up the front and back
        // along the rim. The wheels are separate dots below the base.
        cart.moveTo(50, 20).lineTo(60, 20).lineTo(68, 42).lineTo(96, 42).lineTo(102, 26).lineTo(63, 26);
        c.stroke(cart, 5, rgb(0x1E5A12));
        c.stroke(cart, 2.5, kWhite);
        c.fill(Path().circle(72, 50, 4), kWhite);
        c.fill(Path().circle(92, 50, 4), kWhite);
    }
    {
        Canvas& c = p0.add("pop/notification", 400, 330);
        look.panel(c, 6, 6, 388, 318, 36, kPanelTop, kPanelBottom, kPanelRim);
    }
    {
        Canvas& c = p0.add("pop/frame_path_rd", 32, 14);  // edge strip: dark rim outside, gold band, soft inner shade
        // Three bands of 3, 7 and 4 px fill the 14 px height. Nothing varies along the width, so
        // the strip can be repeated or stretched sideways.
        c.fill(Path().rect(0, 0, 32, 3), kPanelRim);
        c.fill(Path().rect(0, 3, 32, 7), Paint::linear({0, 3}, {0, 10}, rgb(0xFFE27A), rgb(0xD08A1A)));
        c.fill(Path().rect(0, 10, 32, 4), Paint::linear({0, 10}, {0, 14}, withAlpha(kPanelRim, 0.7f), withAlpha(kPanelRim, 0)));
    }
    {
        Canvas& c = p0.add("pop/frame_path_black", 24, 24);  // cuts the corner outside a rounded edge
        Path outside;
        // Under the even-odd rule the area covered by both square and circle stays empty. The
        // circle is centred on the lower right corner, so what remains is the black sliver outside
        // a 24 px rounded top left corner.
        outside.rect(0, 0, 24, 24).circle(24, 24, 24);
        c.fill(outside, Paint::solid(rgb(0x000000)), FillRule::EvenOdd);
    }
    {
        Canvas& c = p0.add("pop/frame_path_white", 24, 24);  // the rounded rim drawn over the corner
        c.save();
        c.clip(Path().rect(0, 0, 24, 24));
        Path ring;
        ring.circle(24, 24, 24).circle(24, 24, 10);
        // The stops are shares of the 24 px radius and repeat the edge strip's bands: rim from 24
        // to about 21, gold to about 14, then shade fading out near 10, where the ring ends.
        // Changing the strip's bands means changing these stops, or corners and edges will not
        // line up.
        c.fill(ring, Paint::radial({24, 24}, 24, {{0.42f, withAlpha(kPanelRim, 0)}, {0.5f, withAlpha(kPanelRim, 0.7f)}, {0.58f, rgb(0xD08A1A)}, {0.84f, rgb(0xFFE27A)}, {0.87f, kPanelRim}, {1.0f, kPanelRim}}), FillRule::EvenOdd);
        c.restore();
    }
    look.coin(p0.add("pop/price_coin", 40, 40), 20, 20, 16);
    look.goldBar(p0.add("pop/price_gold", 44, 36), 22, 19, 38);
    checkBox(p0.add("pop/check-slot", 50, 50), 10, rgb(0xF0EAFF), rgb(0xC8B8F0));
    tick(p0.add("pop/check", 50, 50), {12, 26}, {22, 36}, {40, 12});
    {
        Canvas& c = p0.add("pop/dots", 300, 10);
        // 25 dots at a 12 px pitch fill exactly 300 px, with centres from 6 to 294. A copy laid
        // alongside would go on at 306 with the same spacing.
        for (int k = 0; k < 25; ++k) c.fill(Path().circle(6 + k * 12, 5, 3), withAlpha(kWhite, 0.7f));
    }

    // pop_1: stars, boosters, goals, shop packs.
    Atlas& p1 = book["pop_1"];
    look.starShape(p1.add("pop/star_on", 92, 92), 46, 46, 42, true);
    look.starShape(p1.add("pop/star_off", 92, 92), 46, 46, 42, false);
    {
        Canvas& c = p1.add("pop/star_shadow", 96, 96);
        Path s;
        s.star(48, 52, 5, 44, 22, 0, 0.16);
        c.fill(s, withAlpha(rgb(0x1A0A40), 0.45f));
        // Comes after the fill because it softens what is already on the canvas. The star sits 4
        // px below the middle, so the shadow falls slightly downwards.
        c.blur(6);
    }
    // Each id serves both as the picture's name and as the choice of drawing in boosterPicture, so
    // a new name here needs a branch there or it will show the "+5" disc.
    for (const char* id : {"bst_5moves", "bst_colorbomb", "bst_crossblaster", "bst_hammer", "bst_tractor"}) {
        boosterPicture(p1.add(std::string("pop/bst/") + id, 96, 96), look, id, false);
        boosterPicture(p1.add(std::string("pop/bst/") + id + "_off", 96, 96), look, id, true);
    }
    pedestal(p1.add("pop/bst_stage0", 120, 56), look, false);
    pedestal(p1.add("pop/bst_stage1", 120, 56), look, true);
    for (int k = 0; k <= 4; ++k) goalPicture(p1.add("pop/goal/g" + std::to_string(k), 84, 84), look, k);
    {
        Canvas& c = p1.add("pop/goal_bg", 500, 68);
        c.fill(Path().roundRect(2, 2, 496, 64, 30), withAlpha(rgb(0x1A0A40), 0.4f));
        c.stroke(Path().roundRect(4, 4, 492, 60, 28), 2, withAlpha(kWhite, 0.3f));
    }
    for (int n = 1; n <= 5; ++n) {
        coinPack(p1.add("pop/coins/" + std::to_string(n), 110, 90), look, n);
        barPack(p1.add("pop/golds/" + std::to_string(n), 110, 90), look, n);
    }
    {
        Canvas& c = p1.add("pop/balance_panel", 260, 60);
        c.fill(Path().roundRect(3, 3, 254, 54, 26), withAlpha(rgb(0x1A0A40), 0.5f));
        c.stroke(Path().roundRect(3, 3, 254, 54, 26), 3, withAlpha(rgb(0xFFE27A), 0.8f));
    }
    {
        Canvas& c = p1.add("pop/ask_life/full_lives_ico", 120, 120);
        look.lifeHeart(c, 60, 62, 48);
        look.lettering(c, "+", 54, 60, 60, rgb(0xFFE27A), rgb(0x7A0A12), 3);
    }
    {
        Canvas& c = p1.add("pop/ask_life/ask_friand_for_life_ico", 120, 120);
        silhouette(c, 40, 62, 44, rgb(0x8FC8FF));
        silhouette(c, 80, 62, 44, rgb(0xBFA8FF));
        look.lifeHeart(c, 60, 36, 22);
    }
    {
        Canvas& c = p1.add("pop/lightning_lose_level_ico", 120, 120);
        brokenLightning(c);
    }
    {
        Canvas& c = p1.add("pop/no_wifi", 120, 100);
        for (int k = 0; k < 3; ++k) {
            Path arc;
            std::vector<Vec2> pts;
            const double r = 18 + k * 16;
            for (int i = 0; i <= 12; ++i) {
                // Sweeps from about -140 to -40 degrees. With y pointing down, negative angles lie
                // above the centre, so the arcs are even about the vertical. Radii of 18, 34 and
                // 50 with a 9 px stroke leave 7 px between arcs.
                const double a = -kPi * 0.78 + kPi * 0.56 * i / 12;
                pts.push_back({60 + r * std::cos(a), 80 + r * std::sin(a)});
            }
            arc.smoothOpen(pts);
            c.stroke(arc, 9, kPanelRim);
            c.stroke(arc, 5, rgb(0xC8D0E8));
        }
        c.fill(Path().circle(60, 80, 7), rgb(0xC8D0E8));
        Path slash;
        slash.moveTo(24, 92).lineTo(96, 14);
        c.stroke(slash, 11, rgb(0x7A0A12));
        c.stroke(slash, 6, rgb(0xF0443C));
    }

    // pop_2: lists, avatars, leaderboard, inbox, side bar, star flights and fireworks.
    Atlas& p2 = book["pop_2"];
    {
        Canvas& c = p2.add("pop/leaderboard-bg", 240, 560);
        look.panel(c, 4, 4, 232, 552, 30, withAlpha(kPanelTop, 0.92f), withAlpha(kPanelBottom, 0.92f), kPanelRim);
    }
    {
        Canvas& c = p2.add("pop/slot", 420, 80);
        c.fill(Path().roundRect(3, 3, 414, 74, 22), Paint::linear({0, 3}, {0, 77}, rgb(0xFFFFFF, 0.95f), rgb(0xE6DEFF, 0.95f)));
        c.stroke(Path().roundRect(3, 3, 414, 74, 22), 3, withAlpha(kPanelRim, 0.6f));
    }
    {
        Canvas& c = p2.add("pop/slot_border", 440, 24);
        c.fill(Path().roundRect(0, 4, 440, 16, 8), Paint::linear({0, 4}, {0, 20}, rgb(0xFFE27A), rgb(0xD08A1A)));
        c.stroke(Path().roundRect(1, 5, 438, 14, 7), 2, kPanelRim);
    }
    {
        Canvas& c = p2.add("pop/ldb/avatar_frame", 80, 80);
        Path ring;
        ring.roundRect(2, 2, 76, 76, 18).roundRect(9, 9, 62, 62, 13);
        // Two nested rounded squares filled by the even-odd rule leave a 7 px gold band with an
        // open middle, so a picture placed behind it shows through.
        c.fill(ring, Paint::linear({0, 0}, {0, 80}, rgb(0xFFE27A), rgb(0xD08A1A)), FillRule::EvenOdd);
        c.stroke(Path().roundRect(2, 2, 76, 76, 18), 2, kPanelRim);
        c.stroke(Path().roundRect(9, 9, 62, 62, 13), 2, kPanelRim);
    }
    avatarDisc(p2.add("pop/ldb/no_picture", 64, 64), rgb(0x9A9AB8));
    {
        Canvas& c = p2.add("pop/ldb/friend", 64, 64);
        avatarDisc(c, rgb(0x6AA8F0));
        // The badge is painted over the finished avatar, in its lower right corner. Its edge
        // reaches 60, close to the avatar's own edge at 61.
        look.glossy(c, Path().circle(48, 48, 12), kGreen, 2, 48, 48, 12);
        Path plus;
        plus.rect(46, 41, 4, 14).rect(41, 46, 14, 4);
        c.fill(plus, kWhite);
    }
    {
        Canvas& c = p2.add("pop/ldb/guest", 64, 64);
        // The same rounded square that avatarDisc makes at 64 px, so guests, friends and empty
        // places line up in a list.
        const Path disc = Path().roundRect(3, 3, 58, 58, 14);
        c.fill(disc, Paint::linear({0, 0}, {0, 64}, rgb(0xBDE8FF), rgb(0x6AB8F0)));
        look.creature(c, 5, 32, 34, 22);
        c.stroke(disc, 3, withAlpha(kPanelRim, 0.8f));
    }
    {
        Canvas& c = p2.add("pop/ldb/addlife", 60, 60);
        look.glossy(c, Path().circle(30, 30, 26), kGreen, 2.5, 30, 30, 26);
        look.lifeHeart(c, 28, 31, 15);
        look.lettering(c, "+", 22, 44, 18, rgb(0xFFE27A), rgb(0x1E5A12), 2);
    }
    {
        Canvas& c = p2.add("pop/ldb/plus0", 60, 60);
        look.glossy(c, Path().circle(30, 30, 26), kOrange, 2.5, 30, 30, 26);
        Path plus;
        plus.roundRect(26, 14, 8, 32, 3).roundRect(14, 26, 32, 8, 3);
        c.stroke(plus, 3, rgb(0x7A3A08));
        c.fill(plus, kWhite);
    }
    look.lifeHeart(p2.add("pop/inbox/life", 60, 60), 30, 31, 24);
    {
        Canvas& c = p2.add("pop/inbox/bridge", 60, 60);  // an unlock: a golden key
        const Path ring = Path().circle(20, 30, 11);
        c.stroke(ring, 9, rgb(0x8A5008));
        c.stroke(ring, 5, rgb(0xFFD23A));
        Path shaft;
        // Three separate lines in one path: the shaft, then teeth of 10 and 8 px. Together they
        // get one dark pass and one gold pass, so no dark edge cuts through where they meet.
        shaft.moveTo(30, 30).lineTo(52, 30).moveTo(46, 30).lineTo(46, 40).moveTo(52, 30).lineTo(52, 38);
        c.stroke(shaft, 8, rgb(0x8A5008));
        c.stroke(shaft, 4, rgb(0xFFD23A));
    }
    for (int s = 0; s <= 1; ++s) {
        const std::string n = std::to_string(s);
        settingsTab(p2.add("pop/side_bar/btn_setting" + n + "_on", 80, 96), look, s, true);
        settingsTab(p2.add("pop/side_bar/btn_setting" + n + "_off", 80, 96), look, s, false);
        Canvas& c = p2.add("pop/side_bar/cloud_border" + n, 400, 80);
        Path p;
        p.rect(0, 0, 400, 40);
        // Nine puffs, 50 px apart, hang below the solid strip with radii alternating between 24
        // and 32. The lowest reaches y = 72, where the gradient ends, and the clip halves the
        // equal puffs at both ends.
        for (int k = 0; k <= 8; ++k) p.circle(k * 50.0, 40, 24 + (k % 2) * 8);
        c.save();
        c.clip(Path().rect(0, 0, 400, 80));
        c.fill(p, Paint::linear({0, 0}, {0, 72}, s == 0 ? rgb(0xFFFFFF) : rgb(0xE8DEFF), s == 0 ? rgb(0xD8E8FF) : rgb(0xB8A8F0)));
        c.restore();
    }
    {
        Canvas& c = p2.add("pop/side_bar/glow_shadow", 32, 256);
        c.fill(Path().rect(0, 0, 32, 256), Paint::linear({0, 0}, {32, 0}, withAlpha(rgb(0x1A0A40), 0.55f), withAlpha(rgb(0x1A0A40), 0)));
    }
    sideBarButton(p2.add("pop/side_bar/music_button_on", 84, 84), look, true, true);
    sideBarButton(p2.add("pop/side_bar/music_button_off", 84, 84), look, true, false);
    sideBarButton(p2.add("pop/side_bar/sound_button_on", 84, 84), look, false, true);
    sideBarButton(p2.add("pop/side_bar/sound_button_off", 84, 84), look, false, false);
    brokenLightning(p2.add("pop/side_bar/brokenLightning_ico", 110, 110));
    sparkleFrames(p2, look);
    fireworkFrames(p2, look);

    // popup_notification_0: the level loading screen and the in-level notices; loaded
    // with the popups, so the loading screen has its goal tiles before the level's group.
    Atlas& pn = book["popup_notification_0"];
    bannerTile(pn.add("notification_bg_1", 100, 150), rgb(0xFFB43A), rgb(0xF07A1A), rgb(0xFFE27A));
    bannerTile(pn.add("notification_bg_2", 100, 150), rgb(0x7A4FD0), rgb(0x4A2A96), rgb(0xFFCF3A));
    bannerTile(pn.add("notification_bg_4", 100, 170), rgb(0x4A9CF0), rgb(0x2A5AC0), rgb(0xFFFFFF));
    {
        Canvas& c = pn.add("go_pannel_start", 120, 130);
        look.panel(c, 4, 4, 112, 122, 24, kPanelTop, kPanelBottom, kPanelRim);
        c.fill(Path().circle(60, 50, 36), withAlpha(rgb(0x1A0A40), 0.3f));
    }
    {
        Canvas& c = pn.add("go_pannel", 150, 64);
        look.panel(c, 3, 3, 144, 58, 26, kPanelTop, kPanelBottom, kPanelRim);
    }
    checkBox(pn.add("go_pannel_checker", 52, 52), 12, rgb(0xFFFFFF), rgb(0xD8CCF8));
    tick(pn.add("yes", 44, 44), {9, 23}, {19, 33}, {36, 10});
    {
        Canvas& c = pn.add("no", 44, 44);
        Path x;
        x.moveTo(12, 12).lineTo(32, 32).moveTo(32, 12).lineTo(12, 32);
        c.stroke(x, 10, rgb(0x7A0A12));
        c.stroke(x, 6, rgb(0xF0443C));
    }
    // The order follows goalPicture's numbers, as the index is passed as the kind. Moving a name
    // would store the wrong picture under it.
    const char* icons[] = {"icons/points_icon", "icons/stone_icon", "icons/garass_icon", "icons/keys_icon", "icons/watering_can_icon"};
    for (int k = 0; k <= 4; ++k) goalPicture(pn.add(icons[k], 72, 72), look, k);
    {
        Canvas& c = pn.add("sun", 130, 130);
        sunFace(c, look, 65, 65, 60);
    }
    {
        Canvas& c = pn.add("sun_Label", 280, 90);
        double size = 46;
        while (look.font().width("Bonus time!", size) > c.width() - 24) size -= 1;
        look.lettering(c, "Bonus time!", size, c.width() / 2.0, 45, rgb(0xFFB020), rgb(0x7A2A08), 4);
    }
    sunFace(pn.add("sun_icon", 44, 44), look, 22, 22, 20);
    look.goldBar(pn.add("gold_icon", 44, 36), 22, 19, 38);
    girlCrying(pn.add("girl_crying", 144, 200), look);
    const Color balloonColours[4] = {rgb(0xF0443C), rgb(0x3A9CF2), rgb(0xFFCC2E), rgb(0x5BC93A)};
    // Pictures are numbered from 1 but the colours from 0, hence k - 1. The loop's upper limit has
    // to match the size of the colour array.
    for (int k = 1; k <= 4; ++k) balloon(pn.add("ballons/" + std::to_string(k), 90, 140), look, balloonColours[k - 1]);
    {
        Canvas& c = pn.add("ballons/ballon_explode", 120, 120);
        Path burst;
        burst.star(60, 60, 10, 56, 30, 0.1, 0.12);
        c.fill(burst, withAlpha(rgb(0xFFF2A0), 0.9f));
        Path inner;
        // Ten points stand about 0.63 radians apart, so turning this star 0.3 further than the
        // outer one puts its tips close to the outer star's valleys.
        inner.star(60, 60, 10, 34, 18, 0.4, 0.12);
        c.fill(inner, kWhite);
    }
    {
        // Hangs by its raised hand at (177, 27): a green creature waving.
        Canvas& c = pn.add("ballons/character_1", 200, 150);
        Path arm;
        // The arm must start at the hanging point given above. It is painted before the creature,
        // which then lies over its lower end, and takes item colour 1 to match the creature drawn
        // with the same number.
        arm.moveTo(177, 27).quadTo(165, 60, 140, 78);
        c.stroke(arm, 10, rgb(0x2E6A1A));
        c.stroke(arm, 6, Look::itemColor(1));
        look.creature(c, 1, 110, 100, 44);
    }
    {
        // Hangs by its raised hand at (23, 44): a blue creature.
        Canvas& c = pn.add("ballons/character_2", 120, 150);
        Path arm;
        // Starts at the hanging point and is painted first, as for the other character, with 5 as
        // both the item colour and the creature's number.
        arm.moveTo(23, 44).quadTo(32, 70, 48, 86);
        c.stroke(arm, 10, rgb(0x1A4A8A));
        c.stroke(arm, 6, Look::itemColor(5));
        look.creature(c, 5, 68, 104, 40);
    }
}

}  // namespace art
