// The world map: the page picture drawn around the level places (four lands round a
// lake, rivers under the locks, a sandy path from level to level), the level buttons
// with their stars, the level digits, the locks, the friends' avatar frames, the
// highlight under the open level, and the map's top panel and inbox button.
#include <algorithm>
#include <cmath>
#include <string>

#include "Sections.h"

namespace art {

namespace {

// Each segment is tested by projecting p onto it; t is held to 0..1, so past an end the distance
// is taken to that end point. A segment of zero length counts as its start point. With fewer than
// two points the result is 1e18, far from everything.
double distanceToPolyline(Vec2 p, const std::vector<Vec2>& line) {
    double best = 1e18;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec2 a = line[i], b = line[i + 1], d = b - a;
        const double len2 = d.x * d.x + d.y * d.y;
        const double t = len2 > 0 ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2, 0.0, 1.0) : 0;
        best = std::min(best, length(p - (a + d * t)));
    }
    return best;
}

// The land a point belongs to: 0 meadow, 1 forest, 2 autumn hills, 3 snow fields.
int landAt(const MapLayout& m, Vec2 p) {
    int best = 0;
    double bestD = 1e18;
    for (const auto& l : m.levels) {
        const double d = length(p - Vec2{static_cast<double>(l.x), static_cast<double>(l.y)});
        if (d < bestD) {
            bestD = d;
            // Integer division puts levels into lands by fifteens: 15 gives 14 / 15 = 0, 16 gives
            // 1 and 46 gives 3. The clamp keeps levels above 60 in the last land. On a tie in
            // distance the earlier level wins.
            best = std::clamp((l.lv - 1) / 15, 0, 3);
        }
    }
    return best;
}

// x, y is the middle of the tree, not its foot: the trunk runs down to y + 0.9 s, where the shadow
// lies. The crown's three circles form one path, so they are shaded as one mass, painted last to
// hide the trunk's top.
void roundTree(Canvas& c, Look& look, double x, double y, double s, Color leaf) {
    c.fill(Path().ellipse(x, y + s * 0.9, s * 0.8, s * 0.25), withAlpha(rgb(0x1A3A10), 0.25f));
    c.fill(Path().roundRect(x - s * 0.12, y, s * 0.24, s * 0.9, s * 0.08), rgb(0x7A4A22));
    Path crown;
    crown.circle(x - s * 0.35, y - s * 0.1, s * 0.45).circle(x + s * 0.35, y - s * 0.1, s * 0.45).circle(x, y - s * 0.45, s * 0.55);
    look.glossy(c, crown, leaf, s * 0.06, x, y - s * 0.25, s * 0.8);
}

// The tiers are painted from the top down, each wider than the one before and overlapping its
// lower edge; the last one also covers the trunk's top. For s = 20, half is 7, 10 and 13.
void pineTree(Canvas& c, double x, double y, double s, Color leaf, bool snow) {
    c.fill(Path().ellipse(x, y + s * 0.95, s * 0.6, s * 0.2), withAlpha(rgb(0x1A3A10), 0.25f));
    c.fill(Path().rect(x - s * 0.1, y + s * 0.5, s * 0.2, s * 0.45), rgb(0x6A3A1A));
    for (int k = 0; k < 3; ++k) {
        const double top = y - s * 0.9 + k * s * 0.42, half = s * (0.35 + k * 0.15);
        Path tier;
        tier.roundPolygon(x, top + s * 0.38, 3, half * 1.1, 0, 0.12);
        c.stroke(tier, s * 0.08, darker(leaf, 0.5f));
        c.fill(tier, Paint::linear({x - half, 0}, {x + half, 0}, lighter(leaf, 0.2f), darker(leaf, 0.15f)));
        if (snow) {
            Path cap;
            cap.roundPolygon(x, top + s * 0.2, 3, half * 0.55, 0, 0.2);
            c.fill(cap, rgb(0xF4FAFF));
        }
    }
}

void flower(Canvas& c, double x, double y, double r, Color petal) {
    for (int k = 0; k < 5; ++k) {
        const double a = 2 * kPi * k / 5;
        c.fill(Path().circle(x + std::cos(a) * r, y + std::sin(a) * r, r * 0.75), petal);
    }
    c.fill(Path().circle(x, y, r * 0.6), rgb(0xFFD23A));
}

void rock(Canvas& c, Look& look, double x, double y, double s) {
    Path p;
    p.roundPolygon(x, y, 6, s, 0.3, 0.35);
    look.glossy(c, p, rgb(0xA8ACBA), s * 0.08, x, y, s);
}

// Paints from the ground up: lands, light patches, rivers, lake, path, bridges, scenery. Later
// layers hide the ends and edges of earlier ones, so the order of the blocks matters. The level
// buttons and lock pictures are not painted here, only the places they stand on.
void mapPage(Canvas& c, Look& look, const MapLayout& m) {
    const double W = c.width(), H = c.height();
    const Color landBase[4] = {rgb(0x9ADB5E), rgb(0x5FAE4A), rgb(0xE8B660), rgb(0xEAF4FA)};
    // Lands: every pixel belongs to the land of its nearest level; the borders are then
    // softened by a blur.
    {
        Canvas lands(c.width(), c.height());
        const int step = 6;
        // The land is looked up once per 6 by 6 cell, at its centre, which makes 250 by 225 cells
        // on the 1500 by 1350 page instead of two million pixels.
        for (int y = 0; y < c.height(); y += step)
            for (int x = 0; x < c.width(); x += step) {
                const int land = landAt(m, {x + step / 2.0, y + step / 2.0});
                lands.fill(Path().rect(x, y, step, step), landBase[land]);
            }
        lands.blur(48);
        c.fill(Path().rect(0, 0, W, H), rgb(0x8ACB58));
        c.draw(lands, 0, 0);
    }
    // Gentle light and shade so the lands do not look flat.
    look.seed(404);
    for (int k = 0; k < 60; ++k) {
        const double x = look.random(0, W), y = look.random(0, H), r = look.random(40, 110);
        c.fill(Path().ellipse(x, y, r, r * 0.6), Paint::radial({x, y}, r, withAlpha(k % 2 ? kWhite : rgb(0x1A3A10), 0.07f), withAlpha(kWhite, 0)));
    }
    // The lake and the rivers that run from it to the page's edges under the locks.
    const Vec2 lake{790, 730};
    std::vector<std::vector<Vec2>> rivers;
    for (const auto& k : m.locks) {
        // A lock's x, y is its picture's top-left corner, and the river passes 45, 50 inside it.
        // The near-lock test and the lock bridges below use the same offset, so they must change
        // together.
        const Vec2 under{k.x + 45.0, k.y + 50.0};
        Vec2 edge;
        // The lock's id picks the page side: 0 top, 1 right, 2 bottom, others left. The river ends
        // 40 px off the page, more than its 29 px half width, so the cut end stays out of the
        // picture.
        if (k.id == 0) edge = {under.x + 40, -40};
        else if (k.id == 1) edge = {W + 40, under.y + 30};
        else if (k.id == 2) edge = {under.x - 30, H + 40};
        else edge = {-40, under.y + 20};
        // The midpoint is pushed sideways by 12 per cent of the lake-to-lock vector to bend the
        // river. For lock 0 at 951, 377 that vector is 206, -303, and the midpoint 893, 578.5
        // moves to about 857, 554.
        const Vec2 mid = lake + (under - lake) * 0.5 + Vec2{(under - lake).y * 0.12, -(under - lake).x * 0.12};
        rivers.push_back({lake, mid, under, edge});
    }
    std::vector<Path> riverLines;
    for (const auto& r : rivers) {
        // The reference is used only until the next emplace_back, which may move the elements. The
        // curves are kept for the footbridge search below. Strokes go from wide to narrow, leaving
        // 7 px of sandy bank on both sides of the water.
        const Path& river = riverLines.emplace_back(Path().smoothOpen(r));
        c.stroke(river, 58, rgb(0xD8C890));
        c.stroke(river, 44, rgb(0x3A9AE0));
        c.stroke(river, 30, rgb(0x5CB8F4));
        c.stroke(river, 6, withAlpha(kWhite, 0.35f));
    }
    {
        // The lake comes after the rivers so that it covers the point where they all start.
        const Path shore = Path().ellipse(lake.x, lake.y, 226, 128);
        c.fill(shore, rgb(0xE0CE94));
        const Path water = Path().ellipse(lake.x, lake.y, 210, 114);
        c.fill(water, Paint::radial({lake.x - 40, lake.y - 30}, 240, rgb(0x8AD8FF), rgb(0x2A84D0)));
        for (int k = 0; k < 5; ++k) {
            Path wave;
            const double wx = lake.x - 120 + k * 55, wy = lake.y - 50 + (k % 2) * 60;
            wave.smoothOpen({{wx - 16, wy}, {wx - 8, wy - 5}, {wx, wy}, {wx + 8, wy - 5}, {wx + 16, wy}});
            c.stroke(wave, 3, withAlpha(kWhite, 0.5f));
        }
        // A small island with a palm of a tree.
        c.fill(Path().ellipse(lake.x + 60, lake.y + 30, 44, 22), rgb(0xE8D8A0));
        roundTree(c, look, lake.x + 60, lake.y + 6, 24, rgb(0x5BC93A));
    }
    // The path from level to level, and wooden bridges where it meets a river.
    std::vector<Vec2> trail;
    for (const auto& l : m.levels) trail.push_back({static_cast<double>(l.x), static_cast<double>(l.y)});
    Path road;
    road.smoothOpen(trail, 0.45);
    c.stroke(road, 30, withAlpha(rgb(0x8A6A3A), 0.55f));
    c.stroke(road, 24, rgb(0xF0DDA8));
    c.stroke(road, 8, withAlpha(rgb(0xFFF6D8), 0.6f));
    // Small footbridges wherever the path crosses a river away from the locks.
    const auto& roadLine = road.polygons().front();
    for (const auto& river : riverLines) {
        const auto& rl = river.polygons().front();
        for (size_t i = 0; i + 1 < roadLine.size(); ++i)
            for (size_t j = 0; j + 1 < rl.size(); ++j) {
                const Vec2 a = roadLine[i], b = roadLine[i + 1], p = rl[j], q = rl[j + 1];
                const Vec2 r = b - a, s = q - p;
                // den is the cross product of the two directions, near zero for parallel pieces. t
                // and u tell how far along the road and river pieces the lines meet; both must lie
                // in 0..1. With a = 0, 0, r = 10, 0, p = 4, -5 and s = 0, 10, den is 100, t is 0.4
                // and u is 0.5, so they cross at 4, 0.
                const double den = r.x * s.y - r.y * s.x;
                if (std::fabs(den) < 1e-9) continue;
                const double t = ((p.x - a.x) * s.y - (p.y - a.y) * s.x) / den;
                const double u = ((p.x - a.x) * r.y - (p.y - a.y) * r.x) / den;
                if (t < 0 || t > 1 || u < 0 || u > 1) continue;
                const Vec2 at = a + r * t;
                bool nearLock = false;
                // Crossings within 80 px of a lock's river point are left to the larger decks
                // drawn after this loop.
                for (const auto& k : m.locks)
                    if (length(at - Vec2{k.x + 45.0, k.y + 50.0}) < 80) nearLock = true;
                if (nearLock) continue;
                // The deck is drawn around its own origin and turned to the road's direction, so
                // its 68 px length follows the road and spans a 58 px river crossed squarely.
                c.save();
                c.translate(at.x, at.y);
                c.rotate(std::atan2(r.y, r.x));
                const Path deck = Path().roundRect(-34, -17, 68, 34, 6);
                c.shadow(deck, withAlpha(rgb(0x000000), 0.3f), 6, 0, 4);
                c.stroke(deck, 4, rgb(0x4A2A10));
                c.fill(deck, rgb(0xC08848));
                for (int pl = 0; pl < 6; ++pl) c.fill(Path().rect(-30 + pl * 11, -15, 2, 30), withAlpha(rgb(0x5A3414), 0.7f));
                c.restore();
            }
    }
    for (const auto& k : m.locks) {
        const double bx = k.x + 45.0, by = k.y + 50.0;
        const Path deck = Path().roundRect(bx - 44, by - 22, 88, 44, 8);
        c.shadow(deck, withAlpha(rgb(0x000000), 0.35f), 8, 0, 6);
        c.stroke(deck, 4, rgb(0x4A2A10));
        c.fill(deck, rgb(0xB07838));
        for (int p = 0; p < 7; ++p) c.fill(Path().rect(bx - 40 + p * 12, by - 20, 2, 40), withAlpha(rgb(0x5A3414), 0.7f));
    }
    // Scenery, kept clear of the path, the buttons, the lake and the rivers.
    std::vector<Vec2> riverPts;
    // Takes ten samples on each straight leg between the river's points. The longest leg of the
    // built-in layout, about 455 px, gives steps of 46 px, while the circles tested in clear are
    // at least 87 px across, so they overlap into an unbroken band.
    for (const auto& r : rivers)
        for (size_t i = 0; i + 1 < r.size(); ++i)
            for (int s = 0; s < 10; ++s) riverPts.push_back(r[i] + (r[i + 1] - r[i]) * (s / 10.0));
    auto clear = [&](Vec2 p, double margin) {
        // The distance is to straight lines between levels, but the road is curved. Of the 26 px,
        // 15 cover half the road's width and 11 are left for the curve's bulge. margin is the
        // thing's size, so bigger things stand further off.
        if (distanceToPolyline(p, trail) < margin + 26) return false;
        // Dividing x by 1.6 makes the forbidden zone an ellipse like the lake: with margin 20 it
        // reaches 272 px sideways and 170 px up and down, beyond the 226 by 128 shore.
        if (length(Vec2{(p.x - lake.x) / 1.6, p.y - lake.y}) < 160 + margin * 0.5) return false;
        for (const auto& q : riverPts)
            if (length(p - q) < 34 + margin * 0.6) return false;
        for (const auto& k : m.locks)
            if (length(p - Vec2{k.x + 40.0, k.y + 40.0}) < 80 + margin) return false;
        return true;
    };
    // A fresh seed keeps the scenery independent of how many random numbers the layers above used.
    look.seed(2024);
    struct Thing { Vec2 p; double s; int land; int kind; };
    std::vector<Thing> things;
    // The limit on tries ends the loop even when the page has no room for 260 things. Rejected
    // tries use up random numbers too, and kind is drawn only for accepted ones, so moving a level
    // or changing a margin can reshuffle all the scenery that follows.
    for (int tries = 0; tries < 4000 && things.size() < 260; ++tries) {
        const Vec2 p{look.random(10, W - 10), look.random(10, H - 10)};
        const double s = look.random(16, 30);
        if (!clear(p, s)) continue;
        bool crowded = false;
        for (const auto& t : things)
            if (length(t.p - p) < (t.s + s) * 0.9) crowded = true;
        if (crowded) continue;
        things.push_back({p, s, landAt(m, p), static_cast<int>(look.random() * 3)});
    }
    // Things lower on the page look nearer, so they are painted later and overlap those behind
    // them.
    std::sort(things.begin(), things.end(), [](const Thing& a, const Thing& b) { return a.p.y < b.p.y; });
    for (const auto& t : things) {
        switch (t.land) {
            case 0:
                if (t.kind == 0) roundTree(c, look, t.p.x, t.p.y, t.s, rgb(0x5BC93A));
                else if (t.kind == 1) for (int f = 0; f < 3; ++f) flower(c, t.p.x + f * 9 - 9, t.p.y + (f % 2) * 6, 3.5, f % 2 ? rgb(0xFF8AC0) : kWhite);
                else rock(c, look, t.p.x, t.p.y, t.s * 0.4);
                break;
            case 1:
                if (t.kind < 2) pineTree(c, t.p.x, t.p.y, t.s, rgb(0x2E8A3A), false);
                else roundTree(c, look, t.p.x, t.p.y, t.s, rgb(0x3E9A3A));
                break;
            case 2:
                if (t.kind == 0) roundTree(c, look, t.p.x, t.p.y, t.s, rgb(0xF08A2A));
                else if (t.kind == 1) roundTree(c, look, t.p.x, t.p.y, t.s, rgb(0xE05A3A));
                else rock(c, look, t.p.x, t.p.y, t.s * 0.45);
                break;
            default:
                if (t.kind < 2) pineTree(c, t.p.x, t.p.y, t.s, rgb(0x3A8A6A), true);
                else {
                    c.fill(Path().ellipse(t.p.x, t.p.y, t.s * 0.7, t.s * 0.35), rgb(0xFFFFFF));
                    c.stroke(Path().ellipse(t.p.x, t.p.y, t.s * 0.7, t.s * 0.35), 2, withAlpha(rgb(0x9AB8D8), 0.8f));
                }
                break;
        }
    }
    // Soft stepping stones around each level's place, so the buttons sit on the path.
    for (const auto& l : m.levels) c.fill(Path().ellipse(l.x, l.y + 24, 34, 12), withAlpha(rgb(0x6A4A2A), 0.25f));
}

void levelButton(Canvas& c, Look& look, int state) {
    // state 0 locked, 1 open and not won, 2..4 won with 1..3 stars.
    const double cx = 36, cy = 40, r = 28;
    c.fill(Path().ellipse(cx, cy + 30, 26, 8), withAlpha(rgb(0x000000), 0.25f));
    const Color base = state == 0 ? rgb(0x9A9CAE) : state == 1 ? rgb(0x3A9CF2) : rgb(0xFF9A24);
    // The darker disc sits 4 px lower and shows as the button's thickness beneath the smaller
    // face.
    look.glossy(c, Path().circle(cx, cy + 4, r), darker(base, 0.25f), 3, cx, cy + 4, r);
    look.glossy(c, Path().circle(cx, cy, r - 4), base, 2, cx, cy, r - 4);
    if (state == 0) {
        // The shackle goes first so that the lock's body covers its lower part.
        c.stroke(Path().roundRect(cx - 8, cy - 18, 16, 20, 8), 5, kInk);
        c.stroke(Path().roundRect(cx - 8, cy - 18, 16, 20, 8), 2.5, rgb(0xD8DCE6));
        const Path body = Path().roundRect(cx - 12, cy - 6, 24, 19, 5);
        look.glossy(c, body, rgb(0xFFC52A), 2, cx, cy + 3, 12);
        c.fill(Path().circle(cx, cy + 2, 2.8), kInk);
    }
    if (state >= 1) {
        for (int k = 0; k < 3; ++k) {
            const double sx = cx + (k - 1) * 20, sy = cy + 28 - (k == 1 ? 4 : 0);
            // Star k counts as won from state 2 + k up: state 3 wins stars 0 and 1, and state 1
            // shows three unwon stars.
            look.starShape(c, sx, sy, 10, state >= 2 + k);
        }
    }
}

void highlightFrame(Canvas& c, double p) {
    const double cx = c.width() / 2.0, cy = c.height() / 2.0;
    // p runs from 0 up to, but not including, 1 over the loop of frames. pulse makes one full beat
    // in that time, 0.5 at the start and 1 at p = 0.25, so the last frame leads smoothly into the
    // first.
    const double pulse = 0.5 + 0.5 * std::sin(2 * kPi * p);
    c.fill(Path().circle(cx, cy, 26), Paint::radial({cx, cy}, 26, {{0, withAlpha(rgb(0xFFF8C0), 0.9f)}, {0.6, withAlpha(rgb(0xFFE060), static_cast<float>(0.4 + 0.3 * pulse))}, {1, withAlpha(rgb(0xFFC020), 0)}}));
    c.save();
    c.translate(cx, cy);
    // A quarter turn per loop moves the eight rays, 45 degrees apart, exactly two places on, so
    // the loop closes without a jump. The turns inside the for loop add up from ray to ray.
    c.rotate(2 * kPi * p / 4);
    for (int k = 0; k < 8; ++k) {
        c.rotate(kPi / 4);
        Path ray;
        ray.polygon({{0, -3}, {28, 0}, {0, 3}});
        c.fill(ray, withAlpha(kWhite, static_cast<float>(0.35 + 0.3 * pulse)));
    }
    c.restore();
}

void gateKeeper(Canvas& c, Look& look) {
    // A stout violet guardian holding a padlocked sign: the way on opens with friends' help.
    const double cx = 31, cy = 40;
    Path body;
    body.roundRect(cx - 26, cy - 24, 52, 54, 24);
    look.glossy(c, body, rgb(0x8A5AD0), 2.5, cx, cy, 28);
    look.eyes(c, cx, cy - 8, 26, 0.6, rgb(0x8A5AD0));
    Path brow;
    // The brows slope down towards the nose for a stern look. The second moveTo starts a separate
    // line, so one stroke call draws both.
    brow.moveTo(cx - 14, cy - 17).lineTo(cx - 4, cy - 14).moveTo(cx + 14, cy - 17).lineTo(cx + 4, cy - 14);
    c.stroke(brow, 2.5, kInk);
    const Path sign = Path().roundRect(cx - 18, cy + 6, 36, 26, 6);
    c.stroke(sign, 3, rgb(0x4A2A10));
    c.fill(sign, rgb(0xE0A860));
    c.stroke(Path().roundRect(cx - 6, cy + 4, 12, 14, 6), 3.5, kInk);
    c.stroke(Path().roundRect(cx - 6, cy + 4, 12, 14, 6), 1.8, rgb(0xD8DCE6));
    const Path lock = Path().roundRect(cx - 9, cy + 12, 18, 14, 4);
    look.glossy(c, lock, rgb(0xFFC52A), 1.6, cx, cy + 19, 9);
    c.fill(Path().circle(cx, cy + 18, 2), kInk);
}

void topPanel(Canvas& c, Look& look) {
    // Lives on the left (a big heart with its countdown), then bars and coins, each with
    // a "+" under its count that opens the shop.
    look.panel(c, 120, 4, 626, 52, 24, kPanelTop, kPanelBottom, kPanelRim);
    c.fill(Path().roundRect(300, 10, 150, 36, 18), withAlpha(rgb(0x1A0A40), 0.45f));
    c.fill(Path().roundRect(580, 10, 156, 36, 18), withAlpha(rgb(0x1A0A40), 0.45f));
    look.goldBar(c, 314, 28, 34);
    look.coin(c, 596, 28, 15);
    for (double x : {350.0, 607.0}) {
        look.glossy(c, Path().circle(x, 80, 20), rgb(0x4CC43A), 2.5, x, 80, 20);
        Path plus;
        // The two bars overlap in the middle and rely on the default fill rule; EvenOdd, used for
        // the avatar ring in drawMap, would leave a hole there.
        plus.roundRect(x - 3.5, 68, 7, 24, 3).roundRect(x - 12, 76.5, 24, 7, 3);
        c.fill(plus, kWhite);
    }
    c.save();
    c.translate(204, 87);
    // This is 8 degrees in radians. The plate turns about its own middle because the origin was
    // moved there first.
    c.rotate(0.13962);
    c.fill(Path().roundRect(-38, -18, 76, 36, 14), withAlpha(rgb(0x1A0A40), 0.7f));
    c.stroke(Path().roundRect(-38, -18, 76, 36, 14), 2.5, withAlpha(rgb(0xFFE27A), 0.8f));
    c.restore();
    look.lifeHeart(c, 90, 52, 50);  // the lives digit stands on it
}

}  // namespace

// Fills three atlases: map_page0 with the page, map_com0 with the map's small pictures, and mp_0
// with the top panel and inbox. Only the page depends on layout. The drawing functions use fixed
// coordinates, so the sizes given to add must fit them: levelButton's centre at 36 is half of its
// 72 px width.
void drawMap(AtlasBook& book, Look& look, const MapLayout& layout) {
    mapPage(book["map_page0"].add("map/map_page", MapLayout::kPageWidth, MapLayout::kPageHeight), look, layout);

    Atlas& com = book["map_com0"];
    for (int s = 0; s <= 4; ++s) levelButton(com.add("map/obelisk/ob_s" + std::to_string(s), 72, 84), look, s);
    addDigits(com, look, "map/num0/", 30, rgb(0xFFF4C0), kPanelRim, 3);
    for (int f = 0; f < 24; ++f) highlightFrame(com.add(frameName("map/obelisk/avatar_hint_", f), 64, 64), f / 24.0);
    gateKeeper(com.add("map/bridge_character", 64, 76), look);
    {
        Canvas& c = com.add("map/av_frame", 46, 46);
        Path ring;
        ring.roundRect(2, 2, 42, 42, 12).roundRect(7, 7, 32, 32, 9);
        // EvenOdd leaves the inner rectangle unfilled, which makes a 5 px frame with a clear
        // middle.
        c.fill(ring, Paint::linear({0, 0}, {0, 46}, rgb(0xFFE27A), rgb(0xD08A1A)), FillRule::EvenOdd);
        c.stroke(Path().roundRect(2, 2, 42, 42, 12), 2, kPanelRim);
    }
    {
        Canvas& c = com.add("map/friend_ask", 40, 40);
        const Path disc = Path().roundRect(2, 2, 36, 36, 10);
        c.fill(disc, Paint::linear({0, 0}, {0, 40}, rgb(0xC8B8FF), rgb(0x8A6AE0)));
        look.lettering(c, "?", 28, 20, 20, rgb(0xFFE27A), kPanelRim, 2.5);
    }
    {
        Canvas& c = com.add("map/no_picture", 40, 40);
        const Path disc = Path().roundRect(2, 2, 36, 36, 10);
        c.fill(disc, Paint::linear({0, 0}, {0, 40}, rgb(0xC8CCD8), rgb(0x8A90A8)));
        c.save();
        // The shoulders' ellipse reaches down to 44, past the card's edge at 38, and the clip cuts
        // it off there.
        c.clip(disc);
        c.fill(Path().circle(20, 15, 7), withAlpha(kWhite, 0.85f));
        c.fill(Path().ellipse(20, 34, 13, 10), withAlpha(kWhite, 0.85f));
        c.restore();
    }
    {
        Canvas& c = com.add("map/group_picture", 54, 54);
        // The back card, k = 1, is painted first, 8 px right and 6 px down, so the front card
        // overlaps it.
        for (int k = 1; k >= 0; --k) {
            const Path card = Path().roundRect(4 + k * 8, 4 + k * 6, 38, 38, 10);
            c.stroke(card, 3, kPanelRim);
            c.fill(card, k ? rgb(0xB8A8F0) : rgb(0xE8DEFF));
        }
    }

    Atlas& mp = book["mp_0"];
    topPanel(mp.add("mp/panel", 750, 124), look);
    for (int n = 0; n <= 5; ++n) {
        Canvas& c = mp.add("mp/num0/" + std::to_string(n), 40, 50);
        look.lettering(c, std::to_string(n), 44, 20, 25, rgb(0xFFF4C0), rgb(0x7A0A12), 3);
    }
    {
        Canvas& c = mp.add("mp/inbox/btn_inbox", 132, 124);
        look.glossy(c, Path().circle(62, 62, 56), rgb(0xFF9A24), 3.5, 62, 62, 56);
        const Path env = Path().roundRect(30, 40, 64, 44, 6);
        c.stroke(env, 4, rgb(0x7A3A08));
        c.fill(env, rgb(0xFFFFFF));
        Path flap;
        flap.moveTo(32, 42).lineTo(62, 66).lineTo(92, 42);
        c.stroke(flap, 3, rgb(0x7A3A08));
    }
    {
        Canvas& c = mp.add("mp/inbox/message", 42, 42);
        look.glossy(c, Path().circle(21, 21, 18), rgb(0xF0443C), 2.5, 21, 21, 18);
    }
}

}  // namespace art
