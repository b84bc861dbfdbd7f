// A text field drawn into the headless renderer: ink inside its text, nothing elsewhere.
#include <gtest/gtest.h>

#include "TinyFont.h"
#include "platform/display/Painter.h"
#include "platform/display/TextField.h"
#include "platform/render/SoftwareRenderBackend.h"

using namespace platform;
using platform::test::tinyFont;

namespace {

// The tiny font's page: every glyph's region opaque white, the rest transparent.
Bitmap tinyPage() {
    Bitmap page;
    page.width = 32;
    page.height = 16;
    // Four bytes per pixel, all zero, so whatever is not filled below stays transparent.
    page.rgba.assign(32 * 16 * 4, 0);
    // Must match the glyph regions in the tiny font's descriptor, in the order A, B, '?' and the
    // accented e. A mismatch would show up as missing or stray ink.
    const Rectangle glyphs[] = {{0, 0, 8, 10}, {8, 0, 8, 10}, {16, 0, 6, 10}, {24, 0, 8, 12}};
    for (const auto& g : glyphs)
        for (int y = static_cast<int>(g.y); y < g.bottom(); ++y)
            for (int x = static_cast<int>(g.x); x < g.right(); ++x)
                for (int i = 0; i < 4; ++i) page.pixel(x, y)[i] = 255;
    return page;
}

TEST(TextFieldRender, DrawsTintedGlyphsInsideTheTextOnlyInOneCall) {
    auto backend = SoftwareRenderBackend::createHeadless(128, 64);
    ASSERT_TRUE(backend);
    auto page = Texture::fromBitmap(tinyPage());
    ASSERT_TRUE(page);
    TextField::registerBitmapFont(tinyFont(page), "tiny_drawn");

    struct Case {
        double fontSize;
        Rectangle ink;  // on screen: the field at (10, 20), "AB" centred in 100 x 24
    };
    // At size 20 the ink is 32 wide, so it starts at (100 - 32) / 2 = 34 in the field and 44 on
    // screen. The 24-high line fills the box, and the glyph's y offset of 1 doubles to 2, giving
    // 22.
    const Case cases[] = {
        {10, {52, 27, 16, 10}},
        {20, {44, 22, 32, 20}},  // twice as large, still centred
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fontSize);
        TextField field(100, 24, "AB", "tiny_drawn", c.fontSize, 0xff0000);
        field.setPosition(10, 20);
        // Settles the layout before anything is drawn, so a failure further down points to the
        // rendering.
        ASSERT_EQ(field.textBounds(), (Rectangle{c.ink.x - 10, c.ink.y - 20, c.ink.width, c.ink.height}));

        backend->setTarget(RenderBackend::kNoTexture);
        backend->clear(0x000000, 1);
        Painter painter(*backend);
        painter.begin();
        painter.drawObject(field);
        painter.end();
        // Both glyphs come from the same page texture, so they must go out as one batch.
        EXPECT_EQ(painter.drawCalls(), 1);
        Bitmap frame = backend->readPixels();

        int inked = 0, stray = 0;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const std::uint8_t* p = frame.pixel(x, y);
                // The small threshold lets rounding noise in a channel pass as background.
                const bool ink = p[0] > 8 || p[1] > 8 || p[2] > 8;
                // Pixel centres well inside the glyph quads (which touch each other here).
                const bool inside = x + 0.5 > c.ink.x + 1 && x + 0.5 < c.ink.right() - 1 &&
                                    y + 0.5 > c.ink.y + 1 && y + 0.5 < c.ink.bottom() - 1;
                // The one-pixel rim inside the ink rectangle counts as neither inside nor outside,
                // so blending along the edges is not judged. At size 10 that leaves 14 x 8 = 112
                // pixels to check for full red.
                const bool outside = !c.ink.contains(x + 0.5, y + 0.5);
                if (inside) {
                    EXPECT_GE(p[0], 250) << x << "," << y;  // the red tint over white glyphs
                    EXPECT_LE(p[1], 5) << x << "," << y;
                    ++inked;
                }
                if (outside && ink) ++stray;
            }
        }
        // Without this the test could pass with no pixel checked at all, for instance if the
        // rectangle lay off the frame.
        EXPECT_GT(inked, 0);
        EXPECT_EQ(stray, 0);
    }
    // Fonts are registered through static calls, so the entry, and the page texture with it, would
    // outlast this test.
    TextField::unregisterBitmapFont("tiny_drawn");
}

TEST(TextFieldRender, GlyphsOutsideThePageAreLeftOut) {
    auto backend = SoftwareRenderBackend::createHeadless(16, 16);
    ASSERT_TRUE(backend);
    auto page = Texture::fromBitmap(tinyPage());
    ASSERT_TRUE(page);
    BitmapFont font(page, "info size=10\ncommon lineHeight=12 base=9\n"
                          "char id=65 x=0 y=0 width=8 height=10 xadvance=9\n"
                          "char id=66 x=30 y=0 width=8 height=10 xadvance=9\n");  // past the 32 wide page
    EXPECT_NE(font.getChar(U'A'), nullptr);
    // B would span 30 to 38 on a page 32 wide. It is dropped whole rather than cut to the part
    // that fits.
    EXPECT_EQ(font.getChar(U'B'), nullptr);
    ASSERT_TRUE(font.getChar(U'A')->texture);
    // A glyph's texture is a region of the page, not a copy, which is what lets glyphs share a
    // draw call.
    EXPECT_EQ(font.getChar(U'A')->texture->region(), (Rectangle{0, 0, 8, 10}));
    EXPECT_EQ(font.getChar(U'A')->texture->parent(), page);
}

}  // namespace
