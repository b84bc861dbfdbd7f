// Drawing through the display list into the headless backend, checked at chosen pixels.
#include <cmath>
#include <numbers>

#include "RenderFixture.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"

namespace platform::test {
namespace {

// 20 x 20: red top-left, green top-right, blue bottom-left, white bottom-right.
TexturePtr quadrantTexture() {
    Bitmap b = solidBitmap(20, 20, kRed);
    fillRect(b, 10, 0, 10, 10, kGreen);
    fillRect(b, 0, 10, 10, 10, kBlue);
    fillRect(b, 10, 10, 10, 10, kWhite);
    return Texture::fromBitmap(b);
}

// Where a local point of an image lands: scaled about the pivot, turned clockwise on screen
// (y grows down), moved to the position. Written out here rather than taken from Matrix.
Point expectedScreen(double lx, double ly, double pivot, double scale, double angle, double px, double py) {
    double x = (lx - pivot) * scale, y = (ly - pivot) * scale;
    return {px + x * std::cos(angle) - y * std::sin(angle), py + x * std::sin(angle) + y * std::cos(angle)};
}

class PainterTest : public RenderTest {};

TEST_F(PainterTest, RotatedPivotedImageInClippedSprite) {
    auto sprite = std::make_shared<Sprite>();
    sprite->setPosition(4, 0);
    sprite->setClipRect(Rectangle{0, 0, 60, 128});  // screen x < 64 shows
    auto image = std::make_shared<Image>(quadrantTexture());
    image->setPivotX(10);
    image->setPivotY(10);
    image->setScale(2);
    image->setPosition(50, 60);  // sprite space; screen centre (54, 60)
    sprite->addChild(image);

    struct Case {
        double degrees;
        double lx, ly;  // local point of the texture
        Rgba want;      // colour there, or the background when it falls outside the clip
    };
    const Case cases[] = {
        {90, 3, 3, kRed},      // top-left quadrant turns to the top right: (68, 46) -> clipped
        {90, 3, 17, kBlue},    // bottom-left turns to the top left: (40, 46)
        {90, 17, 3, kGreen},   // top-right turns to the bottom right: (68, 74) -> clipped
        {90, 17, 17, kWhite},  // bottom-right turns to the bottom left: (40, 74)
        {30, 1.5, 1.5, kRed},  // near each corner of a 30 degree turn
        {30, 18.5, 1.5, kGreen},
        {30, 1.5, 18.5, kBlue},
        {30, 18.5, 18.5, kWhite},
        {0, 5, 5, kRed},
        {0, 15, 15, kWhite},
    };
    for (const Case& c : cases) {
        image->setRotation(c.degrees * std::numbers::pi / 180);
        draw(*sprite);
        Point p = expectedScreen(c.lx, c.ly, 10, 2, image->rotation(), 54, 60);
        int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y));
        Rgba want = x < 64 ? c.want : kBlack;
        EXPECT_TRUE(near(at(x, y), want)) << c.degrees << " deg, local (" << c.lx << "," << c.ly << ") at " << x
                                          << "," << y;
    }
    // The rotated square's corner sticks out past the clip's edge but is cut there.
    image->setRotation(std::numbers::pi / 4);
    draw(*sprite);
    EXPECT_TRUE(near(at(62, 60), kGreen));  // towards the right corner, inside the clip
    EXPECT_TRUE(near(at(66, 60), kBlack));  // same corner, beyond the clip
    EXPECT_TRUE(near(at(54, 90), kBlack));  // beyond the bottom corner (at y = 60 + 28.3)
    EXPECT_TRUE(near(at(54, 85), kWhite));  // just inside it
}

TEST_F(PainterTest, MirroredAndQuarterTurnedImagesKeepTheirOrientation) {
    // Quarter turns and mirrors make axis-aligned quads whose picture is turned or flipped;
    // each must show its quadrants where the transform puts them.
    struct Case {
        const char* what;
        double degrees, scaleX, scaleY;
        Rgba topLeft, topRight, bottomLeft, bottomRight;  // screen quadrants
    };
    const Case cases[] = {
        {"as is", 0, 1, 1, kRed, kGreen, kBlue, kWhite},
        {"mirrored left to right", 0, -1, 1, kGreen, kRed, kWhite, kBlue},
        {"mirrored top to bottom", 0, 1, -1, kBlue, kWhite, kRed, kGreen},
        {"quarter turn clockwise", 90, 1, 1, kBlue, kRed, kWhite, kGreen},
        {"half turn", 180, 1, 1, kWhite, kBlue, kGreen, kRed},
        {"three quarter turn", 270, 1, 1, kGreen, kWhite, kRed, kBlue},
    };
    for (const Case& c : cases) {
        auto image = std::make_shared<Image>(quadrantTexture());
        image->setPivotX(10);
        image->setPivotY(10);
        image->setPosition(40, 40);
        image->setRotation(c.degrees * std::numbers::pi / 180);
        image->setScaleX(c.scaleX);
        image->setScaleY(c.scaleY);
        draw(*image);
        EXPECT_TRUE(near(at(35, 35), c.topLeft)) << c.what;
        EXPECT_TRUE(near(at(45, 35), c.topRight)) << c.what;
        EXPECT_TRUE(near(at(35, 45), c.bottomLeft)) << c.what;
        EXPECT_TRUE(near(at(45, 45), c.bottomRight)) << c.what;
    }
}

TEST_F(PainterTest, NestedClipsIntersect) {
    auto outer = std::make_shared<Sprite>();
    outer->setClipRect(Rectangle{0, 0, 40, 128});
    auto inner = std::make_shared<Sprite>();
    inner->setPosition(20, 0);
    inner->setClipRect(Rectangle{0, 0, 100, 30});  // screen x 20..120, y 0..30
    inner->addChild(std::make_shared<Quad>(100, 100, 0xffffff));
    outer->addChild(inner);
    draw(*outer);
    EXPECT_TRUE(near(at(25, 10), kWhite));
    EXPECT_TRUE(near(at(45, 10), kBlack));  // outside the outer clip
    EXPECT_TRUE(near(at(25, 35), kBlack));  // outside the inner clip
    EXPECT_TRUE(near(at(15, 10), kBlack));  // left of the quad
}

TEST_F(PainterTest, PerVertexTextureCoordinatesOfARegion) {
    // Four 10 px stripes (red, green, blue, white) in a region of a larger magenta picture,
    // so that reading past the region would show magenta.
    Bitmap b = solidBitmap(64, 16, kMagenta);
    fillRect(b, 10, 3, 10, 10, kRed);
    fillRect(b, 20, 3, 10, 10, kGreen);
    fillRect(b, 30, 3, 10, 10, kBlue);
    fillRect(b, 40, 3, 10, 10, kWhite);
    auto stripes = Texture::fromRegion(Texture::fromBitmap(b), Rectangle{10, 3, 40, 10});

    struct Case {
        const char* what;
        double rightU;  // of corners 1 and 3
        double scaleX;
        int x;
        Rgba want;
    };
    const Case cases[] = {
        {"full picture", 1, 1, 35, kWhite},
        {"left half stretched over the whole", 0.5, 1, 15, kRed},
        {"left half stretched over the whole", 0.5, 1, 25, kGreen},
        {"left half stretched over the whole", 0.5, 1, 35, kGreen},
        {"left half at half width: undistorted crop", 0.5, 0.5, 5, kRed},
        {"left half at half width: undistorted crop", 0.5, 0.5, 15, kGreen},
        {"left half at half width: undistorted crop", 0.5, 0.5, 25, kBlack},
    };
    for (const Case& c : cases) {
        auto image = std::make_shared<Image>(stripes);
        image->setTexCoords(1, c.rightU, 0);
        image->setTexCoords(3, c.rightU, 1);
        image->setScaleX(c.scaleX);
        draw(*image);
        EXPECT_TRUE(near(at(c.x, 5), c.want)) << c.what << " at x " << c.x;
        EXPECT_EQ(image->getTexCoords(3).x, c.rightU);
    }
}

TEST_F(PainterTest, AlphaAndTint) {
    auto white = Texture::fromBitmap(solidBitmap(8, 8, kWhite));
    struct Case {
        const char* what;
        std::uint32_t tint;
        double imageAlpha, parentAlpha;
        std::uint32_t background;
        Rgba want;
    };
    const Case cases[] = {
        {"tint multiplies the texture", 0xff8000, 1, 1, 0x000000, {255, 128, 0, 255}},
        {"alpha blends with what lies under", 0xffffff, 0.5, 1, 0x000000, {128, 128, 128, 255}},
        {"alpha of parents multiplies", 0xffffff, 0.5, 0.5, 0x0000ff, {64, 64, 255, 255}},
        {"tint and alpha together", 0x00ff00, 0.5, 1, 0xff0000, {128, 128, 0, 255}},
    };
    for (const Case& c : cases) {
        auto parent = std::make_shared<Sprite>();
        auto image = std::make_shared<Image>(white);
        image->setColor(c.tint);
        image->setAlpha(c.imageAlpha);
        parent->setAlpha(c.parentAlpha);
        parent->addChild(image);
        draw(*parent, c.background);
        EXPECT_TRUE(near(at(4, 4), c.want)) << c.what;
    }
}

TEST_F(PainterTest, InvisibleAndTransparentObjectsDrawNothing) {
    auto parent = std::make_shared<Sprite>();
    auto hidden = std::make_shared<Quad>(10, 10, 0xffffff);
    hidden->setVisible(false);
    auto faded = std::make_shared<Quad>(10, 10, 0xffffff);
    faded->setX(20);
    faded->setAlpha(0);
    parent->addChild(hidden);
    parent->addChild(faded);
    draw(*parent);
    EXPECT_TRUE(near(at(5, 5), kBlack));
    EXPECT_TRUE(near(at(25, 5), kBlack));
    EXPECT_EQ(drawCalls, 0);
}

TEST_F(PainterTest, PerVertexColoursOfAQuad) {
    auto quad = std::make_shared<Quad>(100, 10, 0xff0000);
    quad->setVertexColor(1, 0x0000ff);
    quad->setVertexColor(3, 0x0000ff);
    draw(*quad);
    EXPECT_TRUE(near(at(1, 5), kRed, 8));
    EXPECT_TRUE(near(at(98, 5), kBlue, 8));
    EXPECT_TRUE(near(at(50, 5), {128, 0, 128, 255}, 8));  // halfway
    EXPECT_EQ(quad->vertexColor(1), 0x0000ffu);
    EXPECT_EQ(quad->color(), 0xff0000u);
}

TEST_F(PainterTest, AddBlendingAddsColour) {
    auto parent = std::make_shared<Sprite>();
    parent->addChild(std::make_shared<Quad>(10, 10, 0x800000));
    auto added = std::make_shared<Quad>(10, 10, 0x008000);
    added->setBlendMode(BlendMode::Add);
    parent->addChild(added);
    draw(*parent, 0x000040);
    EXPECT_TRUE(near(at(5, 5), {128, 128, 0, 255}));  // the red quad covers the blue fully, then green adds
}

TEST_F(PainterTest, DisposedTextureDrawsNothing) {
    auto texture = Texture::fromBitmap(solidBitmap(8, 8, kWhite));
    auto image = std::make_shared<Image>(Texture::fromRegion(texture, Rectangle{0, 0, 4, 4}));
    draw(*image);
    EXPECT_TRUE(near(at(2, 2), kWhite));
    texture->dispose();
    EXPECT_TRUE(image->texture()->isDisposed());
    draw(*image);
    EXPECT_TRUE(near(at(2, 2), kBlack));
}

TEST_F(PainterTest, TextureOfAnotherBackendIsNotDrawn) {
    auto other = SoftwareRenderBackend::createHeadless(8, 8);
    auto foreign = Texture::fromBitmap(solidBitmap(8, 8, kWhite));  // made on `other`, now current
    backend->makeCurrent();
    auto image = std::make_shared<Image>(foreign);
    draw(*image);
    EXPECT_TRUE(near(at(2, 2), kBlack));
}

// An object that draws its own triangles, as text fields and custom shapes do.
class Triangle : public DisplayObject {
public:
    explicit Triangle(TexturePtr t) : texture(std::move(t)) {}
    void render(Painter& painter) override {
        Vertex v[3];
        v[0].x = 0, v[0].y = 0, v[0].u = 0, v[0].v = 0;
        v[1].x = 40, v[1].y = 0, v[1].u = 1, v[1].v = 0;
        v[2].x = 0, v[2].y = 40, v[2].u = 0, v[2].v = 1;
        for (Vertex& c : v) c.a = 128;
        const int idx[3] = {0, 1, 2};
        painter.drawTriangles(texture.get(), v, 3, idx, 3);
    }
    TexturePtr texture;
};

TEST_F(PainterTest, TrianglesAndTheProjection) {
    // The triangle shows the green top-right quadrant of a region, at half vertex alpha,
    // through a projection that doubles everything (a window at twice the stage's size).
    Bitmap b = solidBitmap(40, 20, kMagenta);
    fillRect(b, 20, 0, 20, 20, kRed);
    fillRect(b, 30, 0, 10, 10, kGreen);
    auto region = Texture::fromRegion(Texture::fromBitmap(b), Rectangle{20, 0, 20, 20});
    Triangle shape(region);
    backend->clear(0x000000);
    Painter painter(*backend);
    painter.begin(Matrix{2, 0, 0, 2, 0, 0});
    painter.drawObject(shape);
    painter.end();
    frame = backend->readPixels();
    EXPECT_TRUE(near(at(50, 5), {0, 128, 0, 255}));   // local (25, 2.5): the green quadrant
    EXPECT_TRUE(near(at(10, 10), {128, 0, 0, 255}));  // local (5, 5): red
    EXPECT_TRUE(near(at(70, 70), kBlack));            // past the diagonal
    EXPECT_EQ(painter.drawCalls(), 1);
}

// Consecutive draws that share a root texture, blend mode and clip make one backend call.
TEST_F(PainterTest, BatchingMergesConsecutiveSameTextureQuads) {
    auto atlas = Texture::fromBitmap(solidBitmap(16, 16, kWhite));
    auto a = Texture::fromRegion(atlas, Rectangle{0, 0, 8, 8});
    auto b = Texture::fromRegion(atlas, Rectangle{8, 8, 8, 8});
    auto other = Texture::fromBitmap(solidBitmap(4, 4, kRed));

    enum Kind { SameAtlas, OtherTexture, PlainQuad, AddBlend, ClippedSprite };
    struct Case {
        const char* what;
        std::vector<Kind> children;
        int calls;
    };
    const std::vector<Case> cases = {
        {"ten regions of one atlas", std::vector<Kind>(10, SameAtlas), 1},
        {"another texture between", {SameAtlas, SameAtlas, OtherTexture, SameAtlas}, 3},
        {"a plain quad between", {SameAtlas, PlainQuad, SameAtlas}, 3},
        {"two plain quads", {PlainQuad, PlainQuad}, 1},
        {"a blend mode change", {SameAtlas, AddBlend, SameAtlas}, 3},
        {"a clipped sprite between", {SameAtlas, ClippedSprite, SameAtlas}, 3},
    };
    for (const Case& c : cases) {
        auto root = std::make_shared<Sprite>();
        int i = 0;
        for (Kind k : c.children) {
            DisplayObjectPtr child;
            switch (k) {
                case SameAtlas: child = std::make_shared<Image>(i % 2 ? a : b); break;
                case OtherTexture: child = std::make_shared<Image>(other); break;
                case PlainQuad: child = std::make_shared<Quad>(5, 5); break;
                case AddBlend:
                    child = std::make_shared<Image>(a);
                    child->setBlendMode(BlendMode::Add);
                    break;
                case ClippedSprite: {
                    auto s = std::make_shared<Sprite>();
                    s->setClipRect(Rectangle{0, 0, 3, 3});
                    s->addChild(std::make_shared<Image>(a));
                    child = s;
                    break;
                }
            }
            child->setX(i * 9);
            root->addChild(child);
            ++i;
        }
        draw(*root);
        EXPECT_EQ(drawCalls, c.calls) << c.what;
    }
}

}  // namespace
}  // namespace platform::test
