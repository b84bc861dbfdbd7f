/*
 * Checks how controls get their label renderer from a replaceable default factory, and how a text
 * format turns into drawn size and position. The fixture registers a one-glyph bitmap font before
 * each test, and a helper installs a factory that builds renderers with it. Buttons constructed
 * afterwards pick that factory up, and a headless stage lets the tests read back the pixels. The
 * factory and the font registry are static state, so both are undone after each test.
 */
#include <gtest/gtest.h>

#include "ControlsTestKit.h"
#include "platform/controls/Button.h"
#include "platform/controls/TextRenderer.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

using namespace platform;
using namespace platform::test;

namespace {

// One glyph, "A": a solid 8 x 8 block of the page, native size 8.
constexpr const char* kBlockFont =
    "info face=\"Block\" size=8\n"
    "common lineHeight=8 base=8 scaleW=8 scaleH=8 pages=1\n"
    "page id=0 file=\"block.png\"\n"
    "chars count=1\n"
    "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15\n";

struct TextRendererTest : ::testing::Test {
    HeadlessHarness harness{200, 100};

    void SetUp() override {
        TextField::registerBitmapFont(std::make_shared<BitmapFont>(solidTexture(8, 8, 0xffffff), kBlockFont),
                                      "block_font");
    }
    void TearDown() override {
        // Clearing the factory keeps a later test's controls from asking for a font that is
        // unregistered on the next line.
        TextRenderer::setDefaultFactory({});
        TextField::unregisterBitmapFont("block_font");
    }
    static void useBlockFontByDefault(double size) {
        // The size is captured by value because the factory is called long after this function has
        // returned.
        TextRenderer::setDefaultFactory([size] {
            return std::make_shared<TextRenderer>(TextFormat{"block_font", size}, TextureSmoothing::Bilinear);
        });
    }
};

TEST_F(TextRendererTest, ControlsTakeTheirLabelFromTheDefaultFactory) {
    Button before(solidTexture(10, 10, 0x101010), "A");
    EXPECT_EQ(before.label().fontName(), "");  // the kit's own default: no font

    useBlockFontByDefault(16);
    Button after(solidTexture(100, 40, 0x101010), "A");
    EXPECT_EQ(after.label().fontName(), "block_font");
    EXPECT_EQ(after.label().fontSize(), 16);
    EXPECT_EQ(after.label().smoothing(), TextureSmoothing::Bilinear);
    EXPECT_EQ(after.label().text(), "A");

    // An empty factory brings back the built-in default instead of leaving nothing to call.
    TextRenderer::setDefaultFactory({});
    EXPECT_EQ(TextRenderer::createDefault()->fontName(), "");
}

TEST_F(TextRendererTest, ButtonLabelIsDrawnCentredOnTheButton) {
    useBlockFontByDefault(16);
    auto button = std::make_shared<Button>(solidTexture(100, 40, 0x101010), "A");
    button->setPosition(50, 30);
    harness.stage().addChild(button);
    harness.step();
    // The 16 x 16 glyph sits in the middle of the 100 x 40 button: x 92..108, y 42..58.
    EXPECT_EQ(harness.pixel(100, 50), opaque(0xffffff));
    // This pixel is just inside the glyph's corner, while the next two lie just left of it and
    // below it, so a shift of a few pixels fails.
    EXPECT_EQ(harness.pixel(93, 43), opaque(0xffffff));
    EXPECT_EQ(harness.pixel(89, 50), opaque(0x101010));
    EXPECT_EQ(harness.pixel(100, 60), opaque(0x101010));

    button->setText("");
    harness.step();
    EXPECT_EQ(harness.pixel(100, 50), opaque(0x101010));
}

TEST_F(TextRendererTest, FormatRoundTripsAndAppliesToTheText) {
    TextRenderer renderer(TextFormat{"block_font", 8, 0xff0000, HAlign::Left, VAlign::Top});
    renderer.setText("A");
    EXPECT_DOUBLE_EQ(renderer.width(), 8);  // the box follows the text
    TextFormat format = renderer.textFormat();
    EXPECT_EQ(format.fontName, "block_font");
    EXPECT_EQ(format.color, 0xff0000u);
    EXPECT_EQ(format.hAlign, HAlign::Left);
    format.size = 24;
    renderer.setTextFormat(format);
    // The glyph advances 8 units at native size 8, so size 24 triples the width to 24 without
    // setting the text again.
    EXPECT_DOUBLE_EQ(renderer.width(), 24);
}

}  // namespace
