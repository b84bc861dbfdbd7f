// The board: cells, grass, masks and selection marks, ropes, the six colour creatures
// with their blaster, watering-can and tree skins, colour bombs, keys, stone walls,
// boxes, ice, and every frame animation played on the board.
#include <cmath>
#include <string>

#include "Sections.h"

namespace art {

namespace {

// Many shapes below use plain numbers such as 40, 76 and 80 that rest on these two sizes, so
// changing a constant alone does not rescale the art.
constexpr int kCell = 80;      // a board cell at the SD set (160 full-resolution units)
constexpr int kItem = 76;      // item skins, centred in the cell

// --- cells -------------------------------------------------------------------------

void cellBackground(Canvas& c, Color base) {
    c.fill(Path().rect(0, 0, kCell, kCell), withAlpha(base, 0.93f));
    c.save();
    c.clip(Path().rect(0, 0, kCell, kCell));
    // Inset by 3, so the 3 px line covers 1.5 to 4.5 and stays inside the cell.
    c.stroke(Path().roundRect(3, 3, kCell - 6, kCell - 6, 14), 3, withAlpha(kWhite, 0.35f));
    c.restore();
}

void grassPatch(Canvas& c, Look& look, double w, double h, double blades) {
    c.fill(Path().rect(0, 0, w, h), Paint::linear({0, 0}, {0, h}, rgb(0x8EDB52), rgb(0x5DB334)));
    // A fixed seed gives the same grass each time. The order of the random draws matters too: one
    // more draw per blade would move the blades after it.
    look.seed(77);
    for (int i = 0; i < blades; ++i) {
        const double x = look.random(4, w - 4), y = look.random(10, h - 2), len = look.random(6, 12);
        const double lean = look.random(-3, 3);
        Path blade;
        blade.moveTo(x - 1.6, y).quadTo(x + lean * 0.5, y - len * 0.6, x + lean, y - len).quadTo(x + lean * 0.3, y - len * 0.5, x + 1.6, y).close();
        // Every third blade is the light one: of 40 blades, 14 are light and 26 dark.
        c.fill(blade, i % 3 ? rgb(0x4E9E2A, 0.8f) : rgb(0xB6F07A, 0.85f));
    }
}

// A rope segment from the cell's centre towards an edge or corner.
void rope(Canvas& c, double tx, double ty) {
    Path p;
    p.moveTo(kCell / 2.0, kCell / 2.0).lineTo(tx, ty);
    // Four strokes on the same line, each narrower than the last: a 12 px halo, a 9 px brown edge
    // that shows 1.5 px on either side of the 6 px gold, and a thin shine. Another order would
    // bury the narrow ones.
    c.stroke(p, 12, withAlpha(rgb(0xFFF3B0), 0.35f));
    c.stroke(p, 9, rgb(0xC98A1A));
    c.stroke(p, 6, rgb(0xFFD54A));
    c.stroke(p, 2.2, withAlpha(kWhite, 0.9f));
}

// --- items -------------------------------------------------------------------------

void arrowHead(Canvas& c, double cx, double cy, double size, double angle, Color col) {
    c.save();
    // Moving before turning makes the head spin about its own centre. lineMark uses angle 0 at the
    // top end and half a turn at the bottom.
    c.translate(cx, cy);
    c.rotate(angle);
    Path a;
    a.roundPolygon(0, 0, 3, size, 0, 0.18);
    // The outline goes down first and the fill covers its inner half: at size 10 the stroke is 3.6
    // wide and 1.8 shows.
    c.stroke(a, size * 0.36, darker(col, 0.5));
    c.fill(a, Paint::linear({0, -size}, {0, size}, kWhite, lighter(col, 0.6)));
    c.restore();
}

void lineMark(Canvas& c, int type, bool vertical) {
    const Color col = Look::itemColor(type);
    c.save();
    if (!vertical) {
        // The mark is drawn upright below. For the horizontal one the canvas is turned a quarter
        // about the cell's centre, which takes the heads from y 11 and 69 to x 11 and 69. Without
        // the shift back by half a cell the mark would leave the cell.
        c.translate(kCell / 2.0, kCell / 2.0);
        c.rotate(kPi / 2);
        c.translate(-kCell / 2.0, -kCell / 2.0);
    }
    c.fill(Path().roundRect(kCell / 2.0 - 5, 10, 10, kCell - 20, 5),
           Paint::linear({kCell / 2.0 - 5, 0}, {kCell / 2.0 + 5, 0}, {{0, withAlpha(kWhite, 0)}, {0.5, withAlpha(kWhite, 0.75f)}, {1, withAlpha(kWhite, 0)}}));
    arrowHead(c, kCell / 2.0, 11, 10, 0, col);
    arrowHead(c, kCell / 2.0, kCell - 11, 10, kPi, col);
    c.restore();
}

void bombMark(Canvas& c, int type) {
    const Color col = Look::itemColor(type);
    // Radius 35 with a 5 px line covers 2.5 to 77.5, so the ring just fits the cell.
    c.stroke(Path().circle(40, 40, 35), 5, withAlpha(kWhite, 0.55f));
    c.stroke(Path().circle(40, 40, 35), 2.5, withAlpha(lighter(col, 0.5), 0.9f));
    // A little round bomb with a lit fuse in the lower right.
    const double bx = 60, by = 60, br = 11;
    Path fuse;
    fuse.moveTo(bx + 5, by - 9).quadTo(bx + 10, by - 16, bx + 15, by - 15);
    c.stroke(fuse, 3, rgb(0x7A4A1A));
    // The cap covers y 47 to 53 and the bomb's body begins at 49, so it has to be drawn before the
    // body, which hides its lower part.
    c.fill(Path().roundRect(bx + 1, by - 13, 8, 6, 2), rgb(0x555566));
    const Path body = Path().circle(bx, by, br);
    c.stroke(body, 3, kInk);
    c.fill(body, Paint::radial({bx - 4, by - 4}, br * 1.5, rgb(0x6A6A80), rgb(0x1E1E2A)));
    c.fill(Path().ellipse(bx - 4, by - 5, 4, 2.5), withAlpha(kWhite, 0.6f));
    Path spark;
    spark.star(bx + 15, by - 15, 6, 6, 2.2, 0.2);
    c.fill(spark, rgb(0xFFE14A));
    c.fill(Path().circle(bx + 15, by - 15, 1.8), kWhite);
}

void explosionArrow(Canvas& c, Color col) {
    // A comet head pointing down: glowing body, white core.
    const double w = c.width(), h = c.height();
    Path head;
    head.moveTo(w / 2, h - 2).cubicTo(w * 0.9, h * 0.55, w * 0.95, h * 0.15, w / 2, 3).cubicTo(w * 0.05, h * 0.15, w * 0.1, h * 0.55, w / 2, h - 2).close();
    // The glow comes before the fill so that it lies behind the head. The shape is built mostly
    // from fractions of the canvas size, so it follows the size the caller chose.
    c.glow(head, withAlpha(col, 0.9f), 6);
    c.fill(head, Paint::linear({0, 0}, {0, h}, withAlpha(col, 0.6f), col));
    Path core;
    core.moveTo(w / 2, h - 10).cubicTo(w * 0.72, h * 0.55, w * 0.7, h * 0.25, w / 2, h * 0.14).cubicTo(w * 0.3, h * 0.25, w * 0.28, h * 0.55, w / 2, h - 10).close();
    c.fill(core, Paint::linear({0, 0}, {0, h}, withAlpha(kWhite, 0.3f), kWhite));
}

// The picture is lopsided about cx: the body reaches 24 to the left, the rose 40 to the right.
// With cx 36 on a 76 px canvas the rose's shape ends exactly at the right edge, so moving the
// centre further right would cut it.
void wateringCan(Canvas& c, Look& look, int type, double cx, double cy) {
    const Color col = Look::itemColor(type);
    // Spout, handle, then the body over them.
    Path spout;
    spout.moveTo(cx + 10, cy + 8).lineTo(cx + 30, cy - 14).lineTo(cx + 34, cy - 10).lineTo(cx + 16, cy + 14).close();
    look.glossy(c, spout, col, 2, cx + 22, cy - 2, 14);
    Path rose;
    rose.roundPolygon(cx + 33, cy - 14, 4, 7, 0.5, 0.3);
    look.glossy(c, rose, lighter(col, 0.2f), 2, cx + 33, cy - 14, 7);
    // A carrying handle arching over the top.
    Path handle;
    handle.moveTo(cx - 20, cy - 14).cubicTo(cx - 20, cy - 36, cx + 8, cy - 36, cx + 8, cy - 14);
    c.stroke(handle, 8, darker(col, 0.55f));
    c.stroke(handle, 4, lighter(col, 0.2f));
    // The body's right edge is at cx + 14 and its top at cy - 20. It hides the spout's first 4 px
    // and the lowest 6 px of the handle, which is why both come earlier.
    const Path body = Path().roundRect(cx - 24, cy - 20, 38, 40, 10);
    look.glossy(c, body, col, 2.2, cx - 5, cy, 22);
    // The item's own silhouette on the can, so its colour is readable without colour.
    const Path badge = Look::itemShape(type, cx - 5, cy + 2, 9);
    c.stroke(badge, 3, withAlpha(darker(col, 0.6f), 0.8f));
    c.fill(badge, withAlpha(kWhite, 0.9f));
    // Water drops at the rose.
    c.fill(Look::drop(cx + 37, cy - 2, 3), rgb(0x8FD4FF));
}

void tree(Canvas& c, Look& look, int type, double cx, double cy) {
    const Color col = Look::itemColor(type);
    Path trunk;
    trunk.moveTo(cx - 6, cy + 30).lineTo(cx - 4, cy + 4).lineTo(cx + 4, cy + 4).lineTo(cx + 6, cy + 30).close();
    c.stroke(trunk, 4, rgb(0x4A2A12));
    c.fill(trunk, Paint::linear({cx - 6, 0}, {cx + 6, 0}, rgb(0xA0642E), rgb(0x6E3E18)));
    c.fill(Path().ellipse(cx, cy + 31, 18, 4), withAlpha(rgb(0x3A2A10), 0.35f));
    Path crown;
    // Four overlapping circles in one path. The outline is stroked first, and the fill then covers
    // the lines where the circles cross, leaving one edge round the whole crown. Filling first
    // would show those inner lines.
    crown.circle(cx - 14, cy - 6, 15).circle(cx + 14, cy - 6, 15).circle(cx, cy - 18, 18).circle(cx, cy - 2, 14);
    // A thirsty crown: a dull, yellowish green.
    c.stroke(crown, 5, rgb(0x3E5A1A));
    c.fill(crown, Paint::radial({cx - 8, cy - 22}, 36, rgb(0xC2D46A), rgb(0x7E9A34)));
    const double fx[3] = {-14, 13, 0}, fy[3] = {-8, -6, -22};
    for (int i = 0; i < 3; ++i) {
        // The fruits have the item's shape as well as its colour, since the crown looks the same
        // for each type.
        const Path fruit = Look::itemShape(type, cx + fx[i], cy + fy[i], 6.5);
        look.glossy(c, fruit, col, 1.2, cx + fx[i], cy + fy[i], 6.5);
    }
}

void oilLayer(Canvas& c, Look& look) {
    // Reseeding here makes each call draw the same layer, whichever item it is for and whatever
    // was drawn before.
    look.seed(91);
    for (int i = 0; i < 26; ++i) {
        // The steps of 2.8 take 26 blades from x 4 to 74, and the jitter of up to 1 keeps the
        // roots between 3 and 75, so the row fills the cell without gaps.
        const double x = 4 + i * 2.8 + look.random(-1, 1), len = look.random(8, 16), lean = look.random(-4, 4);
        const double y = kCell - 3;
        Path blade;
        blade.moveTo(x - 2, y).quadTo(x + lean * 0.4, y - len * 0.6, x + lean, y - len).quadTo(x + lean * 0.2, y - len * 0.5, x + 2, y).close();
        c.stroke(blade, 1.6, rgb(0x2F6E1A, 0.8f));
        c.fill(blade, i % 2 ? rgb(0x6BC43C) : rgb(0x8EDB52));
    }
}

// Draws one moment of a burst, with p from 0 at the start to 1 at the end. A white flash shrinks
// away over the first half, a ring widens and thins, and eight shards fly outwards. At p 1 the
// ring and the shards have alpha 0, so the last frame is empty.
void burstFrame(Canvas& c, Look& look, double p, Color col, int shapeType, uint32_t seed) {
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, R = c.width() / 2.0 - 2;
    if (p < 0.5) c.fill(Path().circle(cx, cy, R * 0.5 * (1 - p * 2) + 2), withAlpha(kWhite, static_cast<float>(0.9 * (1 - p * 2))));
    // On a 64 px canvas R is 30, so the ring grows from radius 6 to 28 while its line thins from
    // 5.8 to 0.8.
    c.stroke(Path().circle(cx, cy, 6 + (R - 8) * p), 5 * (1 - p) + 0.8, withAlpha(lighter(col, 0.35f), static_cast<float>(1 - p)));
    // The same seed in each frame gives a shard the same angle and reach throughout the clip.
    // Without it the shards would jump about from frame to frame.
    look.seed(seed);
    for (int k = 0; k < 8; ++k) {
        const double a = 2 * kPi * k / 8 + look.random(-0.25, 0.25);
        // The power of 0.7 makes shards quick at first: at p 0.25 they have covered about 0.38 of
        // the way. On a 64 px canvas they end 22 to 28 from the centre, still inside.
        const double dist = 4 + (R - 6) * std::pow(p, 0.7) * look.random(0.75, 1.0);
        const double size = 5.5 * (1 - 0.6 * p);
        const double x = cx + std::cos(a) * dist, y = cy + std::sin(a) * dist;
        c.save();
        c.translate(x, y);
        c.rotate(a + p * 3);
        // Shape type 0 stands for plain triangles; a higher number gives shards in that item's
        // shape.
        Path shard = shapeType > 0 ? Look::itemShape(shapeType, 0, 0, size) : Path().roundPolygon(0, 0, 3, size, 0, 0.2);
        c.fill(shard, withAlpha(col, static_cast<float>(1 - p * p)));
        c.restore();
    }
}

void explosionFrames(Atlas& atlas, Look& look, const std::string& prefix, Color col, int shapeType, uint32_t seed) {
    constexpr int frames = 12;
    for (int f = 0; f < frames; ++f) {
        Canvas& c = atlas.add(frameName(prefix, f), 64, 64);
        // Dividing by frames - 1 makes the first frame p 0 and the twelfth exactly 1, the empty
        // one.
        burstFrame(c, look, f / static_cast<double>(frames - 1), col, shapeType, seed);
    }
}

// The creature at half size into a 40 px frame (the clip plays at scale 2 over the cell).
void idleFrames(Atlas& atlas, Look& look, int type) {
    constexpr int frames = 16;
    const std::string prefix = "item_" + std::to_string(type) + "/animation/animation_";
    for (int f = 0; f < frames; ++f) {
        Canvas& c = atlas.add(frameName(prefix, f), kCell / 2, kCell / 2);
        const double t = f / static_cast<double>(frames - 1);
        // Two swings that die away. The value is 0 at both ends, so the clip starts and stops in
        // the resting pose; frame 2 has about 0.10.
        const double squash = 0.12 * std::sin(2 * kPi * t * 2) * (1 - t);
        double eyes = 1;
        // Frames 6 to 9 make one blink: half shut, shut, shut, half open.
        if (f == 7 || f == 8) eyes = 0;
        if (f == 6 || f == 9) eyes = 0.5;
        look.creature(c, type, 20, 20, 17, eyes, squash);
    }
}

void colourBomb(Canvas& c, double cx, double cy, double r, double spin) {
    const Path ball = Path().circle(cx, cy, r);
    c.glow(ball, withAlpha(rgb(0xFFF6B0), 0.8f), 6);
    c.stroke(ball, r * 0.14, kInk);
    c.save();
    // The wedges run out to 1.2 times the radius so that their straight-sided rims pass beyond the
    // circle, and this clip trims them to a round ball.
    c.clip(ball);
    for (int k = 0; k < 6; ++k) {
        const double a0 = spin + 2 * kPi * k / 6, a1 = a0 + 2 * kPi / 6;
        Path wedge;
        wedge.moveTo(cx, cy);
        for (int s = 0; s <= 12; ++s) {
            // Curved wedges make a swirl.
            const double a = a0 + (a1 - a0) * s / 12;
            wedge.lineTo(cx + std::cos(a + 0.5) * r * 1.2, cy + std::sin(a + 0.5) * r * 1.2);
        }
        wedge.close();
        // Six wedges of 60 degrees take the colours of item types 1 to 6, so the bomb shows each
        // creature's colour once.
        c.fill(wedge, Look::itemColor(k + 1));
    }
    c.fill(ball, Paint::radial({cx - r * 0.3, cy - r * 0.35}, r * 1.4, {{0, withAlpha(kWhite, 0.55f)}, {0.5, withAlpha(kWhite, 0.0f)}, {1, withAlpha(rgb(0x000000), 0.35f)}}));
    c.fill(Path().ellipse(cx - r * 0.3, cy - r * 0.5, r * 0.42, r * 0.2), withAlpha(kWhite, 0.8f));
    c.restore();
    Path st;
    st.star(cx, cy + 1, 5, r * 0.36, r * 0.17, spin * 0.5, 0.15);
    c.stroke(st, 2, withAlpha(kInk, 0.7f));
    c.fill(st, kWhite);
}

void keyCreature(Canvas& c, Look& look, double cx, double cy, double r, double eyesOpen) {
    const Color pink = rgb(0xFF7DC2);
    // A small golden key held up like an antenna.
    Path stem;
    // The stem starts at 0.8 of the radius, inside the fur, which is drawn later and hides its
    // root. With cy 40 and r 27 the ring's outline tops out at y 0.85, so there is no room to
    // raise the key on its 76 px canvas.
    stem.moveTo(cx + 4, cy - r * 0.8).lineTo(cx + 10, cy - r * 1.15);
    c.stroke(stem, 4, rgb(0x9A6A08));
    c.stroke(stem, 2.2, rgb(0xFFD23A));
    const Path ring = Path().circle(cx + 12, cy - r * 1.2, 4.5);
    c.stroke(ring, 4.5, rgb(0x9A6A08));
    c.stroke(ring, 2.2, rgb(0xFFD23A));
    Path fur;
    fur.star(cx, cy, 14, r, r * 0.88, 0, 0.45);
    look.glossy(c, fur, pink, r * 0.07, cx, cy, r);
    // The eye position and size are repeated by hand in the blink frames of drawBoard, so a change
    // here has to be made there too.
    look.eyes(c, cx, cy - 2, r * 1.05, eyesOpen, darker(pink, 0.05f));
    Path smile;
    smile.smoothOpen({{cx - 5, cy + 8}, {cx, cy + 12}, {cx + 5, cy + 8}});
    c.stroke(smile, 2, kInk);
    for (int side = -1; side <= 1; side += 2) {
        c.fill(Path().ellipse(cx + side * 8, cy + 24, 6, 3.5), darker(pink, 0.25f));  // feet
    }
}

void stoneWall(Canvas& c, Look& look) {
    const Path block = Path().roundRect(2, 2, 76, 76, 10);
    c.stroke(block, 4, rgb(0x3A3C48));
    c.fill(block, Paint::linear({0, 0}, {0, 80}, rgb(0xB9BCC8), rgb(0x7A7E8E)));
    c.save();
    c.clip(block);
    // Bricks in three courses, each with a lighter top edge.
    const double rows[3] = {2, 27, 52};
    for (int r = 0; r < 3; ++r) {
        // The middle course starts 18 px further left than the others, half of the 36 px brick
        // pitch, so joints do not line up. Bricks therefore overrun the block at the sides, and
        // the clip set above cuts them off.
        const double off = r % 2 ? -12 : 6;
        for (int k = -1; k < 3; ++k) {
            const double x = off + k * 36, y = rows[r];
            const Path brick = Path().roundRect(x + 2, y + 2, 32, 21, 5);
            c.fill(brick, Paint::linear({0, y}, {0, y + 24}, rgb(0xC8CBD6), rgb(0x8A8E9E)));
            c.stroke(brick, 1.6, withAlpha(rgb(0x4A4C5A), 0.8f));
            c.fill(Path().roundRect(x + 5, y + 4, 24, 4, 2), withAlpha(kWhite, 0.35f));
        }
    }
    // Seeded for a repeatable picture. The four green patches have their centres between y 50 and
    // 74, in the lower part of the wall.
    look.seed(5);
    for (int k = 0; k < 4; ++k)
        c.fill(Path().ellipse(look.random(8, 72), look.random(50, 74), look.random(4, 8), look.random(2, 4)), withAlpha(rgb(0x6FA83A), 0.7f));
    c.restore();
}

void crate(Canvas& c, int layers) {
    // Layers run from 1 to 9, so the eight steps between them take t from 0 to 1 and the wood from
    // light to dark; 5 layers give 0.5. A count outside that range would leave the blend.
    const double t = (layers - 1) / 8.0;
    const Color wood = mix(rgb(0xE0A860), rgb(0x8A5428), static_cast<float>(t));
    const Path box = Path().roundRect(3, 3, 70, 70, 8);
    c.stroke(box, 4, rgb(0x4A2A10));
    c.fill(box, Paint::linear({0, 0}, {0, 76}, lighter(wood, 0.2f), darker(wood, 0.2f)));
    c.save();
    c.clip(box);
    // Three seams 17.5 apart divide the 70 px box into four equal boards.
    for (int k = 1; k < 4; ++k) c.fill(Path().rect(3 + k * 17.5 - 1, 3, 2, 70), withAlpha(darker(wood, 0.45f), 0.6f));
    // Frame boards and a diagonal brace.
    c.stroke(Path().roundRect(6, 6, 64, 64, 6), 7, darker(wood, 0.3f));
    c.stroke(Path().roundRect(6, 6, 64, 64, 6), 3, lighter(wood, 0.15f));
    Path brace;
    brace.moveTo(12, 64).lineTo(64, 12);
    c.stroke(brace, 9, darker(wood, 0.35f));
    c.stroke(brace, 5, lighter(wood, 0.1f));
    c.restore();
    // The decorations add up: one layer is a bare crate, two bring corners and pips, and three or
    // more bring the rope as well.
    if (layers >= 2)  // metal corners
        for (auto [x, y] : {std::pair{6.0, 6.0}, std::pair{58.0, 6.0}, std::pair{6.0, 58.0}, std::pair{58.0, 58.0}}) {
            const Path plate = Path().roundRect(x, y, 12, 12, 3);
            c.stroke(plate, 2, rgb(0x3A3A48));
            c.fill(plate, Paint::linear({x, y}, {x, y + 12}, rgb(0xD8DCE6), rgb(0x8A90A0)));
            c.fill(Path().circle(x + 6, y + 6, 1.8), rgb(0x4A4A58));
        }
    if (layers >= 3) {  // a rope tied round it
        c.stroke(Path().rect(36, 3, 4, 70), 3, rgb(0x7A5A2A));
        c.fill(Path().rect(36, 3, 4, 70), rgb(0xE8C878));
        c.stroke(Path().rect(3, 36, 70, 4), 3, rgb(0x7A5A2A));
        c.fill(Path().rect(3, 36, 70, 4), rgb(0xE8C878));
    }
    // One pip per layer along the top, so the count reads at a glance.
    if (layers >= 2) {
        // The row is centred on x 38 with 7 px per pip. Two pips sit at 34.5 and 41.5, and nine
        // run from 10 to 66, which still fits between the crate's sides. A single layer gets no
        // pip.
        const double w = layers * 7.0;
        for (int k = 0; k < layers; ++k) {
            const double x = 38 - w / 2 + 3.5 + k * 7;
            c.stroke(Path().circle(x, 12, 2.8), 1.6, rgb(0x4A2A10));
            c.fill(Path().circle(x, 12, 2.8), rgb(0xFFD54A));
        }
    }
}

void ice(Canvas& c) {
    const Path block = Path().roundRect(3, 3, 74, 74, 14);
    // Both gradient ends are translucent, so whatever lies under the ice stays visible.
    c.fill(block, Paint::linear({0, 0}, {80, 80}, rgb(0xE6F8FF, 0.62f), rgb(0x8ED0F4, 0.5f)));
    c.stroke(block, 3, rgb(0xFFFFFF, 0.85f));
    c.save();
    c.clip(block);
    Path crack;
    crack.moveTo(14, 20).lineTo(28, 30).lineTo(24, 44).lineTo(38, 52);
    // The second moveTo begins a separate crack in the same path, so one stroke draws both with no
    // line between them.
    crack.moveTo(52, 10).lineTo(50, 24).lineTo(62, 32);
    c.stroke(crack, 1.6, rgb(0xFFFFFF, 0.8f));
    Path gleam;
    gleam.polygon({{10, 62}, {24, 70}, {70, 16}, {60, 10}});
    c.fill(gleam, withAlpha(kWhite, 0.22f));
    c.restore();
    c.fill(Path().ellipse(20, 12, 9, 3), withAlpha(kWhite, 0.8f));
}

void puffFrames(Atlas& atlas, Look& look) {
    constexpr int frames = 10;
    for (int f = 0; f < frames; ++f) {
        Canvas& c = atlas.add(frameName("transformation/it_", f), 48, 48);
        const double p = f / static_cast<double>(frames - 1);
        // As in burstFrame, reseeding per frame keeps each puff on its own course while it drifts
        // from 4 to 18 px off the centre and grows.
        look.seed(33);
        for (int k = 0; k < 7; ++k) {
            const double a = 2 * kPi * k / 7 + look.random(-0.3, 0.3);
            const double d = 4 + 14 * p;
            const double r = (5 + 6 * look.random()) * (0.6 + 0.8 * p);
            const Path puff = Path().circle(24 + std::cos(a) * d, 24 + std::sin(a) * d, r);
            c.fill(puff, Paint::radial({24, 20}, 24, withAlpha(kWhite, static_cast<float>(1 - p * p)), withAlpha(rgb(0xDDE8F8), static_cast<float>((1 - p) * 0.8))));
        }
        // The sparkle shows in frames 0 to 5 only, since 5/9 is below 0.6 and 6/9 is not. The last
        // frame has p 1 and is fully clear.
        if (p < 0.6) look.sparkle(c, 24, 24, 10 * (1 - p), withAlpha(rgb(0xFFF2A0), static_cast<float>(1 - p)));
    }
}

void brolly(AtlasBook& book) {
    Atlas& a = book["group_2"];
    {
        Canvas& c = a.add("brolly/brolly_top", 120, 110);
        // Strings first, the canopy over them.
        for (double x : {12.0, 42.0, 78.0, 108.0}) {
            Path s;
            // The two strings on the left end at x 36 and the two on the right at x 84, so they
            // gather in pairs at the bottom.
            s.moveTo(x, 48).lineTo(x < 60 ? 36 : 84, 108);
            c.stroke(s, 1.6, rgb(0x6A5A4A));
        }
        Path dome;
        dome.moveTo(4, 50).cubicTo(4, 8, 116, 8, 116, 50);
        for (int k = 4; k >= 0; --k) {  // scalloped lower edge
            const double x0 = 4 + k * 22.4, x1 = x0 - 22.4;
            if (k == 0) break;
            dome.quadTo((x0 + x1) / 2, 38, x1, 50);
        }
        dome.close();
        c.stroke(dome, 4, rgb(0x5A1E2A));
        c.save();
        c.clip(dome);
        const Color stripes[5] = {rgb(0xF0443C), rgb(0xFFF4E0), rgb(0xF0443C), rgb(0xFFF4E0), rgb(0xF0443C)};
        // Five stripes of 22.4 make 112, the dome's width from x 4 to 116. They are plain
        // rectangles that get their round top from the clip.
        for (int k = 0; k < 5; ++k) c.fill(Path().rect(4 + k * 22.4, 0, 22.4, 60), stripes[k]);
        c.fill(Path().rect(0, 0, 120, 60), Paint::linear({0, 10}, {0, 52}, withAlpha(kWhite, 0.35f), withAlpha(rgb(0x000000), 0.15f)));
        c.restore();
    }
    {
        Canvas& c = a.add("brolly/brolly_top_shadow", 120, 40);
        // The ellipse leaves 4 px at the left, right, top and bottom of the canvas, which gives
        // the blur some room to spread.
        c.fill(Path().ellipse(60, 20, 56, 16), withAlpha(rgb(0x000000), 0.25f));
        c.blur(6);
    }
    {
        Canvas& c = a.add("brolly/brolly_box_back", 76, 64);
        const Path back = Path().roundRect(4, 4, 68, 56, 6);
        c.stroke(back, 3, rgb(0x4A2A10));
        c.fill(back, Paint::linear({0, 0}, {0, 64}, rgb(0x8A5428), rgb(0x5E3414)));
    }
    {
        Canvas& c = a.add("brolly/brolly_box_front", 76, 64);
        // Front and back share the canvas size, left edge and width, so they line up when placed
        // at the same corner. The front begins at y 26 and leaves the back showing above it from y
        // 4.
        const Path front = Path().roundRect(4, 26, 68, 34, 6);
        c.stroke(front, 3, rgb(0x4A2A10));
        c.fill(front, Paint::linear({0, 26}, {0, 60}, rgb(0xE8B06A), rgb(0xB07838)));
        c.fill(Path().rect(8, 30, 60, 4), withAlpha(kWhite, 0.3f));
        c.stroke(Path().roundRect(30, 32, 16, 10, 3), 2, rgb(0x4A2A10));
    }
    {
        Canvas& c = a.add("brolly/brolly_box_shadow", 76, 24);
        c.fill(Path().ellipse(38, 12, 32, 7), withAlpha(rgb(0x000000), 0.3f));
        c.blur(4);
    }
}

void tractor(Canvas& c, Look& look) {
    // A cheerful red tractor, facing right.
    const Path cab = Path().roundRect(14, 8, 30, 34, 6);
    look.glossy(c, cab, rgb(0xF0443C), 2, 29, 25, 18);
    c.fill(Path().roundRect(19, 13, 20, 14, 3), rgb(0xBFE8FF));
    const Path hood = Path().roundRect(36, 24, 46, 22, 6);
    look.glossy(c, hood, rgb(0xF0443C), 2, 58, 35, 22);
    c.fill(Path().roundRect(66, 10, 6, 16, 2), rgb(0x555566));
    auto wheel = [&](double x, double y, double r) {
        const Path w = Path().circle(x, y, r);
        c.stroke(w, 3, kInk);
        c.fill(w, Paint::radial({x - r * 0.3, y - r * 0.3}, r * 1.4, rgb(0x5A5A6A), rgb(0x1E1E28)));
        c.fill(Path().circle(x, y, r * 0.45), rgb(0xFFCC2E));
    };
    // Drawn last, so the wheels cover the lower edges of cab and hood. They reach y 69 and 68 and
    // stand on nearly the same ground line.
    wheel(24, 52, 17);
    wheel(72, 56, 12);
}

// Adds everything one creature type needs to a single atlas. It may run once per type and atlas,
// as Atlas::add throws on a name it already holds.
void addItemFolder(AtlasBook& book, Look& look, int type, const std::string& atlasName) {
    Atlas& a = book[atlasName];
    // For type 3 this is "item_3/item_3_", so the skins become "item_3/item_3_1" and so on. The
    // oil layer, explosion and idle frames sit in the same folder without the repeated prefix.
    const std::string f = "item_" + std::to_string(type) + "/item_" + std::to_string(type) + "_";
    const Color col = Look::itemColor(type);
    look.creature(a.add(f + "1", kItem, kItem), type, kItem / 2.0, kItem / 2.0, 32);
    {
        // The halo has radius 39 and needs the full cell, unlike the other skins on 76 px. It
        // fades to alpha 0 at its rim, so no hard edge shows.
        Canvas& c = a.add(f + "2", kCell, kCell);  // carrying a blaster: a bright halo
        c.fill(Path().circle(40, 40, 39), Paint::radial({40, 40}, 39, {{0, withAlpha(rgb(0xFFFBD0), 0.95f)}, {0.6, withAlpha(lighter(col, 0.6f), 0.6f)}, {1, withAlpha(col, 0.0f)}}));
        look.creature(c, type, 40, 40, 31);
    }
    wateringCan(a.add(f + "3", kItem, kItem), look, type, 36, 42);
    tree(a.add(f + "4", kItem, kItem), look, type, 38, 40);
    lineMark(a.add(f + "vert_blaster", kCell, kCell), type, true);
    lineMark(a.add(f + "hor_blaster", kCell, kCell), type, false);
    bombMark(a.add(f + "bomb_blaster", kCell, kCell), type);
    explosionArrow(a.add(f + "explosion_arrow", 36, 56), col);
    oilLayer(a.add("item_" + std::to_string(type) + "/oil_layer", kCell, kCell), look);
    // Seeds 41 to 46 give each type its own scatter; the bursts in drawBoard use 61 to 65.
    explosionFrames(a, look, "item_" + std::to_string(type) + "/explosion/explode_", col, type, 40 + type);
    idleFrames(a, look, type);
}

}  // namespace

// Spreads the board's pictures over four atlases: cells, marks and ropes go to game_play_0,
// creature types 1 to 3 to group_0, types 4 to 6 to group_1, and the rest to group_2. Each of
// these names has to exist in the book, otherwise the lookup throws.
void drawBoard(AtlasBook& book, Look& look) {
    Atlas& board = book["game_play_0"];
    cellBackground(board.add("celil_bg_a", kCell, kCell), rgb(0xF7EED6));
    cellBackground(board.add("celil_bg_b", kCell, kCell), rgb(0xE9DAB8));
    grassPatch(board.add("celil_bg_c", kCell, kCell), look, kCell, kCell, 40);
    board.add("item_top_mask", kCell, kCell).fill(Path().rect(0, 0, kCell, kCell), withAlpha(rgb(0x10081C), 0.5f));
    {
        Canvas& c = board.add("selected_item", kCell, kCell);
        c.fill(Path().roundRect(2, 2, 76, 76, 20), Paint::radial({40, 40}, 42, {{0, withAlpha(rgb(0xFFF8C0), 0.95f)}, {0.7, withAlpha(rgb(0xFFD84A), 0.7f)}, {1, withAlpha(rgb(0xFFB020), 0.2f)}}));
        c.stroke(Path().roundRect(4, 4, 72, 72, 18), 3, withAlpha(kWhite, 0.9f));
    }
    {
        Canvas& c = board.add("border", kCell, kCell);
        c.glow(Path().roundRect(4, 4, 72, 72, 16), withAlpha(rgb(0xFF5A2A), 0.6f), 6);
        c.stroke(Path().roundRect(5, 5, 70, 70, 16), 5, rgb(0xFF5A2A));
        c.stroke(Path().roundRect(5, 5, 70, 70, 16), 2, rgb(0xFFE0A0));
    }
    // The end point decides where a rope runs, whatever its name suggests: left_rope goes from the
    // centre to x 80 and right_rope to x 0.
    const struct { const char* name; double x, y; } ropes[] = {
        {"bottom_rope", 40, 80}, {"top_rope", 40, 0}, {"left_rope", 80, 40}, {"right_rope", 0, 40},
        {"bottom_left_rope", 80, 80}, {"top_right_rope", 0, 0}, {"tp_right_rope", 80, 0}, {"right_bottom_rope", 0, 80}};
    for (const auto& r : ropes) rope(board.add(r.name, kCell, kCell), r.x, r.y);

    for (int t = 1; t <= 3; ++t) addItemFolder(book, look, t, "group_0");
    for (int t = 4; t <= 6; ++t) addItemFolder(book, look, t, "group_1");

    Atlas& extra = book["group_2"];
    // Colour bomb.
    colourBomb(extra.add("item_1001/item_1001_1", kItem, kItem), 38, 38, 31, 0);
    for (int k = 1; k <= 6; ++k) explosionArrow(extra.add("item_1001/item_1001_explosion_" + std::to_string(k), 36, 56), Look::itemColor(k));
    oilLayer(extra.add("item_1001/oil_layer", kCell, kCell), look);
    explosionFrames(extra, look, "item_1001/explosion/explode_", rgb(0xFFF2A0), 3, 61);
    // Each frame turns the ball by 3.75 degrees, 60 degrees in 16 frames, which is one wedge. The
    // wedge borders therefore line up again when frame 0 follows frame 15.
    for (int f = 0; f < 16; ++f) colourBomb(extra.add(frameName("item_1001/animation/animation_", f), 40, 40), 20, 20, 16, f * 2 * kPi / 16 / 6);
    // Key creature, its idle hop and its blinking eyes.
    keyCreature(extra.add("item_1002/item_1002_1", kItem, kItem), look, 38, 40, 27, 1);
    oilLayer(extra.add("item_1002/oil_layer", kCell, kCell), look);
    explosionFrames(extra, look, "item_1002/explosion/explode_", rgb(0xFF7DC2), 0, 62);
    for (int f = 0; f < 16; ++f) {
        Canvas& c = extra.add(frameName("item_1002/animation/animation_", f), 40, 40);
        // Half a sine wave over 16 frames: 0 at frames 0 and 15, nearly 4 px at frames 7 and 8. It
        // is subtracted because y grows downwards.
        const double hop = std::sin(kPi * f / 15) * 4;
        keyCreature(c, look, 20, 21 - hop, 13.5, (f == 8 || f == 9) ? 0 : 1);
    }
    for (int f = 0; f < 20; ++f) {
        // Drawn where the key's eyes sit: the loop plays at scale 2 from 5 units left of and
        // 11 above the item's corner, and the key skin is centred in its cell.
        Canvas& c = extra.add(frameName("item_1002/animation/eye_enimation_", f), 42, 42);
        // Only frames 16 to 19 draw eyes. The first sixteen are added empty, so the key's own open
        // eyes show through and the blink comes once per loop.
        const double open = (f == 17 || f == 18) ? 0.0 : (f == 16 || f == 19) ? 0.5 : 1.0;
        // Takes the skin's eye centre into this frame. The 2 is the skin's margin in its cell, 38
        // and 40 are its centre, and -2 is the eye offset in keyCreature. The 5 and 11 units are
        // 2.5 and 5.5 px here, and scale 2 halves the sum, giving 21.25 and 22.75. Moving or
        // resizing the key skin means changing these numbers and the 27 below.
        const double kx = (2 + 38 + 2.5) / 2, ky = (2 + 40 - 2 + 5.5) / 2;
        if (open < 1.0) look.eyes(c, kx, ky, 27 * 1.05 / 2, open, rgb(0xFF80C4));
    }
    // Stone wall and its shadows.
    stoneWall(extra.add("item_1003/item_1003_1", kItem, kItem), look);
    {
        Canvas& c = extra.add("item_1003/item_1003_shadow_left", 18, kItem);
        // Clear on the left and darkest on the right, the side that meets the wall.
        c.fill(Path().rect(0, 0, 18, kItem), Paint::linear({0, 0}, {18, 0}, withAlpha(rgb(0x000000), 0), withAlpha(rgb(0x1A1030), 0.4f)));
    }
    {
        Canvas& c = extra.add("item_1003/item_1003_shadow_bottom", kItem, 36);
        // Clear at top and bottom and darkest at 0.42 of the height, about 15 px down, so neither
        // edge shows as a line.
        c.fill(Path().rect(0, 0, kItem, 36), Paint::linear({0, 0}, {0, 36}, {{0, withAlpha(rgb(0x1A1030), 0)}, {0.42, withAlpha(rgb(0x1A1030), 0.45f)}, {1, withAlpha(rgb(0x1A1030), 0)}}));
    }
    oilLayer(extra.add("item_1003/oil_layer", kCell, kCell), look);
    explosionFrames(extra, look, "item_1003/explosion/explode_", rgb(0x9EA2B2), 6, 63);
    // Boxes of one to nine layers.
    for (int n = 1; n <= 9; ++n) crate(extra.add("item_1004/item_1004_" + std::to_string(n), kItem, kItem), n);
    oilLayer(extra.add("item_1004/oil_layer", kCell, kCell), look);
    explosionFrames(extra, look, "item_1004/explosion/explode_", rgb(0xC8894A), 0, 64);
    // Ice.
    ice(extra.add("modifications/ice/modification_ice", kCell, kCell));
    explosionFrames(extra, look, "modifications/ice/explosion/explode_", rgb(0xBDE8FF), 2, 65);
    puffFrames(extra, look);
    brolly(book);
    tractor(extra.add("tractor", 96, 72), look);
    {
        Canvas& c = extra.add("arrow_tail", 128, 20);
        c.fill(Path().roundRect(0, 3, 128, 14, 7), Paint::linear({0, 0}, {128, 0}, withAlpha(kWhite, 0.95f), withAlpha(kWhite, 0.0f)));
        // A narrower core over the wide band. It fades out by x 100 while the band runs on to 128,
        // so the tail thins towards its end.
        c.fill(Path().roundRect(0, 7, 100, 6, 3), Paint::linear({0, 0}, {100, 0}, kWhite, withAlpha(kWhite, 0.0f)));
    }
}

}  // namespace art
