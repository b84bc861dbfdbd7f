// Textures: regions and frames mapped into the root, PNG reading and writing, the smoothed
// disc drawn at run time.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "RenderFixture.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"
#include "platform/render/Screenshot.h"

namespace platform::test {
namespace {

class TextureTest : public RenderTest {};

TEST_F(TextureTest, RegionsMapTheirCoordinatesIntoTheRoot) {
    auto root = Texture::fromBitmap(solidBitmap(100, 50, kWhite));
    auto region = Texture::fromRegion(root, Rectangle{20, 10, 40, 20});
    auto nested = Texture::fromRegion(region, Rectangle{10, 5, 20, 10});
    // The frame is given relative to the region: -2, -4 puts its corner 2 px left of and 4 px
    // above the region's, at (48, -4) in the root.
    auto framed = Texture::fromRegion(root, Rectangle{50, 0, 10, 10}, Rectangle{-2, -4, 16, 20});

    struct Case {
        const char* what;
        const Texture* texture;
        float u, v;
        double wantU, wantV;
    };
    // A point maps to (origin + u * size) / root size, with origins added up through the parents.
    // The nested region starts at 20 + 10 = 30 of 100 across and 10 + 5 = 15 of 50 down, so 0.3,
    // 0.3. A framed texture maps its frame: 48 / 100 = 0.48 and -4 / 50 = -0.08 at the origin, 64
    // / 100 and 16 / 50 at the far corner. Results outside 0..1 are not clamped.
    const Case cases[] = {
        {"root is itself", root.get(), 0.5f, 0.5f, 0.5, 0.5},
        {"region origin", region.get(), 0, 0, 0.2, 0.2},
        {"region far corner", region.get(), 1, 1, 0.6, 0.6},
        {"nested origin", nested.get(), 0, 0, 0.3, 0.3},
        {"nested far corner", nested.get(), 1, 1, 0.5, 0.5},
        {"frame origin lies before the region", framed.get(), 0, 0, 0.48, -0.08},
        {"frame far corner", framed.get(), 1, 1, 0.64, 0.32},
    };
    for (const Case& c : cases) {
        // The mapping writes its result over its arguments, so it gets copies.
        float u = c.u, v = c.v;
        c.texture->mapToRoot(u, v);
        EXPECT_NEAR(u, c.wantU, 1e-6) << c.what;
        EXPECT_NEAR(v, c.wantV, 1e-6) << c.what;
    }
    EXPECT_EQ(nested->width(), 20);
    // The root is the texture made from the bitmap, not the region that the nested one was cut
    // from.
    EXPECT_EQ(&nested->root(), root.get());
    EXPECT_EQ(framed->width(), 16);
    EXPECT_EQ(framed->height(), 20);
    EXPECT_TRUE(framed->isTrimmed());
    EXPECT_FALSE(region->isTrimmed());
    // The region inside its frame: 2 px in of 16, 4 px down of 20.
    EXPECT_NEAR(framed->contentRect().x, 2.0 / 16, 1e-9);
    EXPECT_NEAR(framed->contentRect().y, 4.0 / 20, 1e-9);
    EXPECT_NEAR(framed->contentRect().width, 10.0 / 16, 1e-9);
    EXPECT_NEAR(framed->contentRect().height, 10.0 / 20, 1e-9);
}

TEST_F(TextureTest, FilledCircleIsOpaqueInsideAndSmoothAtItsEdge) {
    const int r = 7;
    Bitmap disc = Texture::drawFilledCircle(4 * r, 4 * r, r, r, r, 0xffffff);
    ASSERT_EQ(disc.width, 28);
    int partial = 0;
    for (int y = 0; y < disc.height; ++y) {
        for (int x = 0; x < disc.width; ++x) {
            // Distance is taken from the pixel's centre, hence the 0.5. Pixels within 1 px of the
            // radius may have any alpha, and only the partial ones are counted.
            double d = std::hypot(x + 0.5 - r, y + 0.5 - r);
            Rgba p = pixelOf(disc, x, y);
            if (d < r - 1) {
                EXPECT_EQ(p.a, 255) << x << "," << y;
                EXPECT_TRUE(near(p, kWhite, 0));
            } else if (d > r + 1) {
                EXPECT_EQ(p.a, 0) << x << "," << y;
            } else if (p.a > 0 && p.a < 255) {
                ++partial;
                // Alpha is replaced by 255 to compare the colour alone: rim pixels stay pure white
                // and fade by alpha only, so the edge gets no dark fringe when blended.
                EXPECT_TRUE(near({p.r, p.g, p.b, 255}, kWhite, 0));
            }
        }
    }
    EXPECT_GE(partial, 12);  // a smoothed rim all round, not a hard edge
    // Farther from the centre, less opaque.
    EXPECT_GT(pixelOf(disc, 12, 11).a, pixelOf(disc, 13, 11).a);

    // Drawn through the display list from a texture made of it.
    Image dot(Texture::fromBitmap(disc));
    draw(dot);
    EXPECT_TRUE(near(at(7, 7), kWhite));
    EXPECT_TRUE(near(at(20, 20), kBlack));
    // The centre of (12, 11) is 5.5 and 4.5 px from the disc's centre, a distance of about 7.11
    // against a radius of 7. It is partly covered, so white over black gives a grey.
    Rgba rim = at(12, 11);
    EXPECT_GT(rim.r, 10);
    EXPECT_LT(rim.r, 245);
}

TEST_F(TextureTest, PngFilesRoundTripThroughScreenshot) {
    Bitmap picture = solidBitmap(6, 4, kBlue);
    // Half-transparent colour shows whether channels survive unscaled: 128 multiplied by alpha 100
    // / 255 is 50.2, and a stored 50 would come back as 127.5. The bytes below must match exactly.
    fillRect(picture, 0, 0, 3, 2, {255, 128, 0, 100});
    auto path = std::filesystem::temp_directory_path() / "tozzle_render_roundtrip.png";
    ASSERT_TRUE(Screenshot::writePng(picture, path.string()));
    Bitmap back = Screenshot::readPng(path.string());
    ASSERT_EQ(back.width, 6);
    ASSERT_EQ(back.height, 4);
    EXPECT_EQ(back.rgba, picture.rgba);

    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them this line declares
    // a function instead of a vector.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto fromBytes = Texture::fromPngBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(fromBytes);
    EXPECT_EQ(fromBytes->width(), 6);
    auto fromFile = Texture::fromPngFile(path.string());
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->height(), 4);
    std::filesystem::remove(path);
}

TEST_F(TextureTest, ScreenshotCapturesTheHeadlessSurface) {
    auto quad = std::make_shared<Image>(Texture::fromBitmap(solidBitmap(4, 4, kGreen)));
    quad->setPosition(10, 20);
    draw(*quad, 0x0000ff);
    // Reads back what the draw above left on the backend; the quad covers 10..13 across and 20..23
    // down.
    Bitmap shot = Screenshot::capture(*backend);
    ASSERT_EQ(shot.width, kSize);
    EXPECT_TRUE(near(pixelOf(shot, 11, 21), kGreen));
    EXPECT_TRUE(near(pixelOf(shot, 0, 0), kBlue));
}

TEST_F(TextureTest, UnreadablePicturesGiveNullWithAWarning) {
    LogCapture log;
    const std::uint8_t junk[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(Texture::fromPngBytes(junk, sizeof junk), nullptr);
    EXPECT_EQ(Texture::fromPngFile("no/such/picture.png"), nullptr);
    EXPECT_EQ(Texture::fromBitmap(Bitmap{}), nullptr);
    // At least one line for each of the three failed loads; the refused write comes after this
    // count.
    EXPECT_GE(log.lines.size(), 3u);
    EXPECT_FALSE(Screenshot::writePng(Bitmap{}, "unused.png"));
}

// A plain TEST without the fixture, so that no backend is current here.
TEST(TextureNoBackend, MakingARootTextureNeedsABackend) {
    EXPECT_THROW(Texture::fromBitmap(solidBitmap(2, 2, kWhite)), std::logic_error);
    EXPECT_THROW(Texture::fromRegion(nullptr, Rectangle{0, 0, 1, 1}), std::invalid_argument);
}

TEST(TextureNoBackend, AnImageOfNoTextureIsRefused) {
    EXPECT_THROW(Image(nullptr), std::invalid_argument);
}

TEST_F(TextureTest, DestroyingTheTextureFreesTheBackendTextureAndOutlivingTheBackendIsHarmless) {
    RenderBackend::TextureId id;
    {
        auto t = Texture::fromBitmap(solidBitmap(2, 2, kWhite));
        // The id is copied out because the texture dies with this block, and the backend is asked
        // about it afterwards.
        id = t->backendId();
        EXPECT_TRUE(backend->hasTexture(id));
    }
    EXPECT_FALSE(backend->hasTexture(id));
    auto survivor = Texture::fromBitmap(solidBitmap(2, 2, kWhite));
    backend.reset();
    survivor.reset();  // the backend is gone: nothing to free, nothing touched
}

}  // namespace
}  // namespace platform::test
