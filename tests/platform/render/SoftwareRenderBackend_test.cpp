// The backend by itself: clip, targets, blend modes, checked texture ids, reading back.
#include <SDL.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "RenderFixture.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"

namespace platform::test {
namespace {

class SoftwareRenderBackendTest : public RenderTest {
protected:
    static RenderVertex vertex(float x, float y, float u, float v, Rgba c = kWhite) {
        RenderVertex r;
        r.x = x;
        r.y = y;
        r.u = u;
        r.v = v;
        r.r = static_cast<std::uint8_t>(c.r);
        r.g = static_cast<std::uint8_t>(c.g);
        r.b = static_cast<std::uint8_t>(c.b);
        r.a = static_cast<std::uint8_t>(c.a);
        return r;
    }
    // Two triangles covering (x, y, w, h) in one colour; u, v over the whole texture.
    void fill(RenderBackend::TextureId texture, float x, float y, float w, float h, Rgba c,
              BlendMode mode = BlendMode::Normal) {
        RenderVertex v[4] = {vertex(x, y, 0, 0, c), vertex(x + w, y, 1, 0, c), vertex(x, y + h, 0, 1, c),
                             vertex(x + w, y + h, 1, 1, c)};
        const int idx[6] = {0, 1, 2, 1, 3, 2};
        backend->drawTriangles(texture, v, 4, idx, 6, mode);
    }
    Rgba screen(int x, int y) { return pixelOf(backend->readPixels(PixelRect{x, y, 1, 1}), 0, 0); }
};

TEST_F(SoftwareRenderBackendTest, ClipLimitsDrawingUntilRemoved) {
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

TEST_F(SoftwareRenderBackendTest, TargetTexturesStartTransparentAndAreDrawnInto) {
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

TEST_F(SoftwareRenderBackendTest, BlendModes) {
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

TEST_F(SoftwareRenderBackendTest, TextureIdsAreCheckedBeforeUse) {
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

TEST_F(SoftwareRenderBackendTest, UpdatingPartOfATexture) {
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
// its atlas.
TEST_F(SoftwareRenderBackendTest, AScaledUpRegionOfAnAtlasShowsOnlyItsOwnPixels) {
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

// Tiles that meet, on whole pixels or between them, axis-aligned or turned: each pixel under
// them is blended exactly once, so a half-transparent floor shows no seam and no gap.
TEST_F(SoftwareRenderBackendTest, TilesThatMeetCoverEachPixelOnce) {
    struct Case {
        const char* what;
        float ox, oy, size, turn;
    };
    // A quarter turn goes through the triangles, with diagonals through pixel centres.
    for (const Case c : {Case{"whole pixels", 8, 8, 16, 0}, Case{"between pixels", 7.3f, 7.3f, 13.55f, 0},
                         Case{"turned", 40.2f, 40.2f, 12.3f, 0.4f}, Case{"a quarter turn", 88, 8, 16, 1.5707964f}}) {
        std::vector<RenderVertex> v;
        std::vector<int> idx;
        const float cs = std::cos(c.turn), sn = std::sin(c.turn);
        auto corner = [&](int i, int j) {
            const float gx = i * c.size, gy = j * c.size;
            return vertex(c.ox + gx * cs - gy * sn, c.oy + gx * sn + gy * cs, 0, 0, {255, 0, 0, 128});
        };
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 5; ++i) {
                const int base = static_cast<int>(v.size());
                for (auto [di, dj] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) v.push_back(corner(i + di, j + dj));
                for (int k : {0, 1, 2, 1, 3, 2}) idx.push_back(base + k);
            }
        backend->clear(0x0000ff);
        backend->drawTriangles(0, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()),
                               BlendMode::Normal);
        const Bitmap all = backend->readPixels();
        int covered = 0, other = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const Rgba p = pixelOf(all, x, y);
                if (near(p, {128, 0, 127, 255}, 1)) ++covered;
                else if (!near(p, kBlue, 0)) ++other;
            }
        EXPECT_EQ(other, 0) << c.what;  // twice blended, or partly
        // No holes: the covered count is the floor's area, to a pixel per boundary pixel.
        const double area = 25.0 * c.size * c.size;
        EXPECT_NEAR(covered, area, 4 * 5 * c.size) << c.what;
        // And inside the floor every pixel is covered.
        const float mid = 2.5f * c.size;
        const int cx = static_cast<int>(c.ox + mid * cs - mid * sn), cy = static_cast<int>(c.oy + mid * sn + mid * cs);
        for (int dy = -10; dy <= 10; ++dy)
            for (int dx = -10; dx <= 10; ++dx)
                EXPECT_TRUE(near(pixelOf(all, cx + dx, cy + dy), {128, 0, 127, 255}, 1)) << c.what << " at " << dx << "," << dy;
    }
}

// The pair of triangles of a rectangle is drawn as one rectangle; the same two triangles
// drawn one by one go through the general path. Both show the same pixels, scaled, flipped
// and between pixels.
TEST_F(SoftwareRenderBackendTest, ARectangleAndItsTwoTrianglesDrawTheSame) {
    Bitmap picture = solidBitmap(8, 8, kRed);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) fillRect(picture, x, y, 1, 1, {x * 32, y * 32, 255 - x * 16, 64 + y * 24});
    const auto id = backend->createTexture(picture);
    struct Case {
        float x0, y0, x1, y1, u0, v0, u1, v1;
        int alpha;
    };
    for (const Case c : {Case{3, 5, 83, 45, 0, 0, 1, 1, 255}, Case{2.4f, 7.6f, 61.3f, 99.9f, 0.25f, 0, 0.875f, 1, 200},
                         Case{10.3f, 10.5f, 40.6f, 20.5f, 1, 1, 0, 0, 255}}) {
        const Rgba tint{255, 255, 255, c.alpha};
        const RenderVertex v[4] = {vertex(c.x0, c.y0, c.u0, c.v0, tint), vertex(c.x1, c.y0, c.u1, c.v0, tint),
                                   vertex(c.x0, c.y1, c.u0, c.v1, tint), vertex(c.x1, c.y1, c.u1, c.v1, tint)};
        const int idx[6] = {0, 1, 2, 1, 3, 2};
        backend->clear(0x204060);
        backend->drawTriangles(id, v, 4, idx, 6, BlendMode::Normal);
        const Bitmap asRectangle = backend->readPixels();
        backend->clear(0x204060);
        backend->drawTriangles(id, v, 4, idx, 3, BlendMode::Normal);
        backend->drawTriangles(id, v, 4, idx + 3, 3, BlendMode::Normal);
        const Bitmap asTriangles = backend->readPixels();
        int differing = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) differing += !near(pixelOf(asRectangle, x, y), pixelOf(asTriangles, x, y), 0);
        EXPECT_EQ(differing, 0) << "rectangle at " << c.x0 << "," << c.y0;
    }
}

// Vertex colours are interpolated across a triangle: a quad red on the left and blue on the
// right shades from one to the other.
TEST_F(SoftwareRenderBackendTest, VertexColoursShadeAcrossTheTriangles) {
    const RenderVertex v[4] = {vertex(0, 0, 0, 0, kRed), vertex(100, 0, 0, 0, kBlue), vertex(0, 10, 0, 0, kRed),
                               vertex(100, 10, 0, 0, kBlue)};
    const int idx[6] = {0, 1, 2, 1, 3, 2};
    backend->clear(0x000000);
    backend->drawTriangles(0, v, 4, idx, 6, BlendMode::None);
    EXPECT_TRUE(near(screen(0, 5), {254, 0, 1, 255}, 2));
    EXPECT_TRUE(near(screen(49, 5), {128, 0, 127, 255}, 2));
    EXPECT_TRUE(near(screen(99, 5), {1, 0, 254, 255}, 2));
}

// Geometry the display list should never send still draws nothing wrong and nothing outside
// the target: corners at infinity or NaN, a triangle a billion pixels wide, indices out of range.
TEST_F(SoftwareRenderBackendTest, WildGeometryIsDrawnSafelyOrNotAtAll) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    auto vtx = [](float x, float y) { return vertex(x, y, 0, 0); };
    backend->clear(0x000000);
    const RenderVertex bad[3] = {vtx(0, 0), vtx(inf, 5), vtx(nan, 90)};
    const int idx[6] = {0, 1, 2, 0, 7, -1};
    backend->drawTriangles(0, bad, 3, idx, 6, BlendMode::Normal);
    EXPECT_TRUE(near(screen(1, 1), kBlack, 0));
    const RenderVertex huge[3] = {vtx(-1e9f, -1e9f), vtx(1e9f, -1e9f), vtx(0, 1e9f)};
    backend->drawTriangles(0, huge, 3, idx, 3, BlendMode::Normal);
    EXPECT_TRUE(near(screen(64, 64), kWhite, 0));
    EXPECT_TRUE(near(screen(127, 127), kWhite, 0));
    // A rectangle far wider than any number of pixels covers the screen; one reaching to
    // infinity draws nothing.
    const int quad[6] = {0, 1, 2, 1, 3, 2};
    backend->clear(0x000000);
    const RenderVertex wide[4] = {vtx(-1e30f, -1e30f), vtx(1e30f, -1e30f), vtx(-1e30f, 1e30f), vtx(1e30f, 1e30f)};
    backend->drawTriangles(0, wide, 4, quad, 6, BlendMode::Normal);
    EXPECT_TRUE(near(screen(0, 0), kWhite, 0));
    EXPECT_TRUE(near(screen(127, 127), kWhite, 0));
    backend->clear(0x000000);
    const RenderVertex endless[4] = {vtx(0, 0), vtx(inf, 0), vtx(0, inf), vtx(inf, inf)};
    backend->drawTriangles(0, endless, 4, quad, 6, BlendMode::Normal);
    EXPECT_TRUE(near(screen(64, 64), kBlack, 0));
}

TEST(SoftwareRenderBackendHeadless, IsCurrentWhenMadeAndRefusesNoSize) {
    auto a = SoftwareRenderBackend::createHeadless(4, 4);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isHeadless());
    EXPECT_EQ(RenderBackend::current(), a);
    auto b = SoftwareRenderBackend::createHeadless(4, 4);
    EXPECT_EQ(RenderBackend::current(), b);
    a->makeCurrent();
    EXPECT_EQ(RenderBackend::current(), a);
    a.reset();
    EXPECT_EQ(RenderBackend::current(), nullptr);
    LogCapture log;
    EXPECT_EQ(SoftwareRenderBackend::createHeadless(0, 4), nullptr);
}

// With the dummy video driver the window's framebuffer is a surface in memory.
TEST(SoftwareRenderBackendWindow, DrawsIntoAWindow) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("render test", 0, 0, 32, 24, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        auto backend = SoftwareRenderBackend::createForWindow(window);
        ASSERT_TRUE(backend);
        EXPECT_FALSE(backend->isHeadless());
        int w = 0, h = 0;
        backend->outputSize(w, h);
        EXPECT_EQ(w, 32);
        EXPECT_EQ(h, 24);
        // What the window's framebuffer shows at (x, y), after a present.
        auto shown = [&](int x, int y) {
            SDL_Surface* frame = SDL_GetWindowSurface(window);
            Uint8 r = 0, g = 0, b = 0;
            const auto* row = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch;
            Uint32 word = 0;
            std::memcpy(&word, row + x * frame->format->BytesPerPixel, frame->format->BytesPerPixel);
            SDL_GetRGB(word, frame->format, &r, &g, &b);
            return Rgba{r, g, b, 255};
        };
        backend->clear(0x00ff00);
        EXPECT_TRUE(near(pixelOf(backend->readPixels(), 5, 5), kGreen));
        backend->present();
        EXPECT_TRUE(near(shown(5, 5), kGreen, 0));
        // A turned device resizes the window: the screen follows it.
        SDL_SetWindowSize(window, 24, 32);
        backend->outputSize(w, h);
        EXPECT_EQ(w, 24);
        EXPECT_EQ(h, 32);
        backend->clear(0xff0000);
        backend->present();
        EXPECT_TRUE(near(shown(20, 30), kRed, 0));
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace platform::test
