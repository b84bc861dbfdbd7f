// The SDL backend by itself: clip, targets, blend modes, checked texture ids, reading back.
#include <SDL.h>

#include <cmath>

#include "RenderFixture.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"

namespace platform::test {
namespace {

class SdlRenderBackendTest : public RenderTest {
protected:
    // Two triangles covering (x, y, w, h) in one colour; u, v over the whole texture.
    void fill(RenderBackend::TextureId texture, float x, float y, float w, float h, Rgba c,
              BlendMode mode = BlendMode::Normal) {
        auto vtx = [&](float px, float py, float u, float v) {
            RenderVertex r;
            r.x = px;
            r.y = py;
            r.u = u;
            r.v = v;
            r.r = static_cast<std::uint8_t>(c.r);
            r.g = static_cast<std::uint8_t>(c.g);
            r.b = static_cast<std::uint8_t>(c.b);
            r.a = static_cast<std::uint8_t>(c.a);
            return r;
        };
        RenderVertex v[4] = {vtx(x, y, 0, 0), vtx(x + w, y, 1, 0), vtx(x, y + h, 0, 1), vtx(x + w, y + h, 1, 1)};
        const int idx[6] = {0, 1, 2, 1, 3, 2};
        backend->drawTriangles(texture, v, 4, idx, 6, mode);
    }
    Rgba screen(int x, int y) { return pixelOf(backend->readPixels(PixelRect{x, y, 1, 1}), 0, 0); }
};

TEST_F(SdlRenderBackendTest, ClipLimitsDrawingUntilRemoved) {
    backend->clear(0x000000);
    backend->setClip(PixelRect{10, 10, 5, 5});
    fill(0, 0, 0, kSize, kSize, kWhite);
    EXPECT_TRUE(near(screen(12, 12), kWhite));
    EXPECT_TRUE(near(screen(9, 12), kBlack));
    EXPECT_TRUE(near(screen(15, 12), kBlack));
    backend->setClip(std::nullopt);
    fill(0, 0, 0, kSize, kSize, kRed);
    EXPECT_TRUE(near(screen(100, 100), kRed));
}

TEST_F(SdlRenderBackendTest, TargetTexturesStartTransparentAndAreDrawnInto) {
    int w = 0, h = 0;
    backend->outputSize(w, h);
    EXPECT_EQ(w, kSize);
    auto target = backend->createTargetTexture(16, 8);
    ASSERT_NE(target, RenderBackend::kNoTexture);
    backend->setTarget(target);
    EXPECT_EQ(backend->target(), target);
    backend->outputSize(w, h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
    EXPECT_TRUE(near(screen(3, 3), kClear, 0));
    fill(0, 0, 0, 8, 8, kGreen);
    Bitmap all = backend->readPixels();
    ASSERT_EQ(all.width, 16);
    EXPECT_TRUE(near(pixelOf(all, 3, 3), kGreen));
    EXPECT_TRUE(near(pixelOf(all, 12, 3), kClear, 0));
    backend->setTarget(RenderBackend::kNoTexture);
    backend->clear(0x000000);
    fill(target, 0, 0, 32, 16, kWhite);  // the target as a texture, drawn at twice its size
    EXPECT_TRUE(near(screen(4, 4), kGreen));
    EXPECT_TRUE(near(screen(24, 4), kBlack));
}

TEST_F(SdlRenderBackendTest, BlendModes) {
    struct Case {
        const char* what;
        BlendMode mode;
        Rgba source;
        Rgba want;  // over opaque (0, 0, 128)
    };
    const Case cases[] = {
        {"normal mixes by alpha", BlendMode::Normal, {255, 0, 0, 128}, {128, 0, 64, 255}},
        {"add adds the colour times alpha", BlendMode::Add, {0, 255, 0, 128}, {0, 128, 128, 255}},
        {"none replaces, alpha too", BlendMode::None, {255, 0, 0, 128}, {255, 0, 0, 128}},
    };
    for (const Case& c : cases) {
        backend->clear(0x000080);
        fill(0, 0, 0, 8, 8, c.source, c.mode);
        EXPECT_TRUE(near(screen(4, 4), c.want)) << c.what;
    }
}

TEST_F(SdlRenderBackendTest, TextureIdsAreCheckedBeforeUse) {
    auto id = backend->createTexture(solidBitmap(2, 2, kWhite));
    ASSERT_TRUE(backend->hasTexture(id));
    backend->destroyTexture(id);
    EXPECT_FALSE(backend->hasTexture(id));
    backend->clear(0x000000);
    fill(id, 0, 0, 8, 8, kWhite);  // destroyed: nothing drawn
    EXPECT_TRUE(near(screen(4, 4), kBlack));
    backend->destroyTexture(id);  // twice: harmless
    LogCapture log;
    backend->updateTexture(id, solidBitmap(2, 2, kWhite));
    EXPECT_EQ(backend->createTexture(Bitmap{}), RenderBackend::kNoTexture);
    EXPECT_FALSE(log.lines.empty());
}

TEST_F(SdlRenderBackendTest, UpdatingPartOfATexture) {
    Bitmap pixels = solidBitmap(8, 8, kRed);
    auto id = backend->createTexture(pixels);
    fillRect(pixels, 0, 0, 8, 8, kBlue);
    backend->updateTexture(id, pixels, PixelRect{4, 0, 4, 8});  // only the right half changes
    backend->clear(0x000000);
    fill(id, 0, 0, 8, 8, kWhite);
    EXPECT_TRUE(near(screen(1, 1), kRed));
    EXPECT_TRUE(near(screen(6, 1), kBlue));
}

// A picture that reaches far past the screen on every side, as a backdrop scaled up behind a
// popup does: each screen pixel shows the part of the picture over it, never another part of
// its atlas (SDL's software renderer, given such geometry whole, drew from the wrong place).
TEST_F(SdlRenderBackendTest, AScaledUpRegionOfAnAtlasShowsOnlyItsOwnPixels) {
    Bitmap atlas = solidBitmap(1024, 1024, kMagenta);
    fillRect(atlas, 512, 256, 32, 32, kRed);
    fillRect(atlas, 544, 256, 32, 32, kGreen);
    fillRect(atlas, 512, 288, 32, 32, kBlue);
    fillRect(atlas, 544, 288, 32, 32, kWhite);
    auto region = Texture::fromRegion(Texture::fromBitmap(atlas), {512, 256, 64, 64});
    struct Case {
        double scale, rotation;
    };
    for (const Case c : {Case{4, 0}, Case{20, 0}, Case{60, 0}, Case{20, 0.3}, Case{60, 1.0}}) {
        Image image(region);
        image.setPivotX(30);
        image.setPivotY(34);
        image.setScale(c.scale);
        image.setRotation(c.rotation);
        image.setPosition(kSize / 2.0, kSize / 2.0);
        draw(image);
        int wrong = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // The picture's own point under the pixel's centre.
                const double dx = (x + 0.5 - kSize / 2.0) / c.scale, dy = (y + 0.5 - kSize / 2.0) / c.scale;
                const double u = 30 + dx * std::cos(c.rotation) + dy * std::sin(c.rotation);
                const double v = 34 - dx * std::sin(c.rotation) + dy * std::cos(c.rotation);
                // Near a seam the renderers sample a texel or so to either side.
                if (std::abs(u - 32) < 2 || std::abs(v - 32) < 2) continue;
                const Rgba want = u < 32 ? (v < 32 ? kRed : kBlue) : (v < 32 ? kGreen : kWhite);
                wrong += !near(at(x, y), want, 40);
            }
        EXPECT_EQ(wrong, 0) << "scale " << c.scale << ", turn " << c.rotation;
    }
}

TEST(SdlRenderBackendHeadless, IsCurrentWhenMadeAndRefusesNoSize) {
    auto a = SdlRenderBackend::createHeadless(4, 4);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isHeadless());
    EXPECT_EQ(RenderBackend::current(), a);
    auto b = SdlRenderBackend::createHeadless(4, 4);
    EXPECT_EQ(RenderBackend::current(), b);
    a->makeCurrent();
    EXPECT_EQ(RenderBackend::current(), a);
    a.reset();
    EXPECT_EQ(RenderBackend::current(), nullptr);
    LogCapture log;
    EXPECT_EQ(SdlRenderBackend::createHeadless(0, 4), nullptr);
}

// With the dummy video driver a window gets SDL's software renderer on its surface.
TEST(SdlRenderBackendWindow, DrawsIntoAWindow) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("render test", 0, 0, 32, 24, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        auto backend = SdlRenderBackend::createForWindow(window);
        ASSERT_TRUE(backend);
        EXPECT_FALSE(backend->isHeadless());
        int w = 0, h = 0;
        backend->outputSize(w, h);
        EXPECT_EQ(w, 32);
        EXPECT_EQ(h, 24);
        backend->clear(0x00ff00);
        EXPECT_TRUE(near(pixelOf(backend->readPixels(), 5, 5), kGreen));
        backend->present();
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace platform::test
