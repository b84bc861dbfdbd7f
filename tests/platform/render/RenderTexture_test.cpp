// Drawing into render textures: normal blending keeps straight colour, erase lowers alpha
// by the drawn alpha, drawings persist until cleared.
#include <numbers>

#include "RenderFixture.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/Sprite.h"

namespace platform::test {
namespace {

class RenderTextureTest : public RenderTest {
protected:
    Rgba rtPixel(const RenderTexture& rt, int x, int y) const { return pixelOf(*rt.pixels(), x, y); }

    // A render texture filled with opaque red.
    RenderTexturePtr redTexture(int w = 20, int h = 20) {
        auto rt = RenderTexture::create(w, h);
        Quad fill(w, h, 0xff0000);
        rt->draw(fill);
        return rt;
    }
};

TEST_F(RenderTextureTest, StartsTransparentAndNormalDrawKeepsStraightColour) {
    auto rt = RenderTexture::create(32, 32);
    EXPECT_TRUE(near(rtPixel(*rt, 4, 4), kClear, 0));
    Quad half(16, 16, 0xff0000);
    half.setAlpha(0.5);
    rt->draw(half);
    EXPECT_TRUE(near(rtPixel(*rt, 4, 4), {255, 0, 0, 128}));
    EXPECT_TRUE(near(rtPixel(*rt, 20, 20), kClear, 0));
}

TEST_F(RenderTextureTest, NormalDrawBlendsOverWhatIsThere) {
    auto rt = RenderTexture::create(16, 16);
    Quad blue(16, 16, 0x0000ff);
    rt->draw(blue);
    Quad red(16, 16, 0xff0000);
    rt->draw(red, std::nullopt, 0.5);  // the alpha argument fades the object
    EXPECT_TRUE(near(rtPixel(*rt, 8, 8), {128, 0, 128, 255}));
}

TEST_F(RenderTextureTest, EraseMultipliesAlphaByOneMinusSourceAlpha) {
    struct Case {
        const char* what;
        double sourceAlpha;
        bool modeOnObject;  // set on the object instead of passed to draw
        int wantAlpha;
    };
    const Case cases[] = {
        {"opaque source erases fully", 1, false, 0},
        {"quarter alpha keeps three quarters", 0.25, false, 191},
        {"half alpha keeps half", 0.5, true, 128},
    };
    for (const Case& c : cases) {
        auto rt = redTexture();
        Quad eraser(10, 10, 0x00ff00);
        eraser.setAlpha(c.sourceAlpha);
        if (c.modeOnObject) {
            eraser.setBlendMode(BlendMode::Erase);
            rt->draw(eraser);
        } else {
            rt->draw(eraser, std::nullopt, 1, BlendMode::Erase);
        }
        Rgba p = rtPixel(*rt, 5, 5);
        EXPECT_NEAR(p.a, c.wantAlpha, 1) << c.what;
        if (p.a > 0) {
            EXPECT_TRUE(near({p.r, p.g, p.b, 255}, kRed)) << c.what << ": erasing keeps the colour";
        }
        EXPECT_TRUE(near(rtPixel(*rt, 15, 15), kRed)) << c.what << ": outside the eraser";
    }
}

TEST_F(RenderTextureTest, EraseFollowsTheSourcePixelsAlpha) {
    auto rt = redTexture(28, 28);
    auto disc = Texture::fromBitmap(Texture::drawFilledCircle(28, 28, 14, 14, 10, 0xffffff));
    Image eraser(disc);
    eraser.setBlendMode(BlendMode::Erase);
    rt->draw(eraser);
    EXPECT_EQ(rtPixel(*rt, 14, 14).a, 0);   // inside the disc
    EXPECT_EQ(rtPixel(*rt, 1, 1).a, 255);   // outside it
    int partial = 0;
    for (int x = 14; x < 28; ++x) {
        int a = rtPixel(*rt, x, 14).a;
        partial += a > 0 && a < 255;
    }
    EXPECT_GE(partial, 1);  // the smoothed edge erases partly
}

TEST_F(RenderTextureTest, RotatedStripErasesAlongTheRightEdge) {
    // A 10 x 2 strip turned 90 degrees with its top-left corner at (w, 0) lies along the
    // right edge, inside the texture.
    auto rt = redTexture(20, 20);
    auto strip = Texture::fromBitmap(solidBitmap(10, 2, kWhite));
    Image piece(strip);
    piece.setRotation(std::numbers::pi / 2);
    piece.setPosition(20, 0);
    rt->draw(piece, std::nullopt, 1, BlendMode::Erase);
    EXPECT_EQ(rtPixel(*rt, 19, 5).a, 0);
    EXPECT_EQ(rtPixel(*rt, 18, 5).a, 0);
    EXPECT_EQ(rtPixel(*rt, 17, 5).a, 255);
    EXPECT_EQ(rtPixel(*rt, 19, 15).a, 255);  // past the strip's length
    // The same placed by an explicit matrix instead of the object's transform.
    auto other = redTexture(20, 20);
    Image unplaced(strip);
    Matrix m{0, 1, -1, 0, 20, 0};
    other->draw(unplaced, m, 1, BlendMode::Erase);
    EXPECT_EQ(rtPixel(*other, 19, 5).a, 0);
    EXPECT_EQ(rtPixel(*other, 17, 5).a, 255);
}

TEST_F(RenderTextureTest, DrawingsPersistUntilClearedAndPartlyOutsideIsCut) {
    auto rt = RenderTexture::create(20, 20);
    Quad a(10, 10, 0x00ff00);
    a.setPosition(-5, -5);  // only a quarter lies inside
    rt->draw(a);
    Quad b(5, 5, 0x0000ff);
    b.setPosition(12, 12);
    rt->draw(b);
    EXPECT_TRUE(near(rtPixel(*rt, 2, 2), kGreen));
    EXPECT_TRUE(near(rtPixel(*rt, 7, 7), kClear, 0));
    EXPECT_TRUE(near(rtPixel(*rt, 14, 14), kBlue));
    rt->clear();
    EXPECT_TRUE(near(rtPixel(*rt, 2, 2), kClear, 0));
    EXPECT_TRUE(near(rtPixel(*rt, 14, 14), kClear, 0));
}

TEST_F(RenderTextureTest, ShownOnScreenAndThroughARegion) {
    auto rt = RenderTexture::create(64, 32);
    Quad left(32, 32, 0xff0000);
    left.setAlpha(0.5);
    rt->draw(left);
    Quad right(32, 32, 0x00ff00);
    right.setX(32);
    rt->draw(right);

    Image whole(rt);
    draw(whole);
    EXPECT_TRUE(near(at(10, 10), {128, 0, 0, 255}));  // half-transparent red over black
    EXPECT_TRUE(near(at(40, 10), kGreen));

    // A slot of the render texture, as an avatar atlas hands them out.
    Image slot(Texture::fromRegion(rt, Rectangle{32, 0, 32, 32}));
    draw(slot);
    EXPECT_TRUE(near(at(10, 10), kGreen));
    EXPECT_TRUE(near(at(40, 10), kBlack));
}

TEST_F(RenderTextureTest, DrawsASpriteWithItsChildrenAndClip) {
    auto rt = RenderTexture::create(20, 20);
    Sprite group;
    group.setClipRect(Rectangle{0, 0, 6, 20});
    auto q = std::make_shared<Quad>(10, 10, 0xffffff);
    q->setPosition(2, 2);
    group.addChild(q);
    group.setPosition(4, 0);
    rt->draw(group);
    EXPECT_TRUE(near(rtPixel(*rt, 7, 5), kWhite));
    EXPECT_TRUE(near(rtPixel(*rt, 11, 5), kClear, 0));  // cut by the group's clip (x >= 10)
    EXPECT_TRUE(near(rtPixel(*rt, 5, 5), kClear, 0));   // left of the quad
}

TEST_F(RenderTextureTest, DisposeFreesPixelsAndLaterDrawsDoNothing) {
    auto rt = RenderTexture::create(8, 8);
    ASSERT_NE(rt->pixels(), nullptr);
    RenderBackend::TextureId id = rt->backendId();
    EXPECT_TRUE(backend->hasTexture(id));
    rt->dispose();
    EXPECT_TRUE(rt->isDisposed());
    EXPECT_EQ(rt->pixels(), nullptr);
    EXPECT_FALSE(backend->hasTexture(id));
    Quad q(8, 8);
    rt->draw(q);  // harmless
    rt->clear();
}

TEST(RenderTextureNoBackend, CreatingWithoutABackendOrASizeThrows) {
    EXPECT_THROW(RenderTexture::create(8, 8), std::logic_error);
    auto backend = SoftwareRenderBackend::createHeadless(4, 4);
    EXPECT_THROW(RenderTexture::create(0, 8), std::invalid_argument);
}

}  // namespace
}  // namespace platform::test
