#include <gtest/gtest.h>

#include <string>

#include "TinyFont.h"
#include "platform/core/PlatformLog.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

using namespace platform;
using platform::test::tinyFont;

namespace {

constexpr const char* kFont = "tiny";

// The font registry is shared through static calls, so each test registers the font anew and takes
// it out again. A name left behind could change the result of a later test.
class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override { TextField::registerBitmapFont(tinyFont(), kFont); }
    void TearDown() override { TextField::unregisterBitmapFont(kFont); }
};

TEST_F(TextFieldTest, RegistryHandsOutFontsByNameOrTheirOwnName) {
    EXPECT_EQ(TextField::getBitmapFont(kFont)->name(), "Tiny Test");
    EXPECT_EQ(TextField::getBitmapFont("nothing"), nullptr);
    auto font = tinyFont();
    // Without a name argument the font is filed under the name from its own descriptor, beside the
    // entry made by the fixture.
    TextField::registerBitmapFont(font);
    EXPECT_EQ(TextField::getBitmapFont("Tiny Test"), font);
    TextField::unregisterBitmapFont("Tiny Test");
    EXPECT_EQ(TextField::getBitmapFont("Tiny Test"), nullptr);
}

TEST_F(TextFieldTest, LaysOutCentredByDefaultInItsBox) {
    TextField field(100, 24, "AB", kFont, 10);
    // A's ink covers 0 to 8. B starts at 9 - 2 + 1 = 8 and ends at 16, so the text begins at (100
    // - 16) / 2 = 42. The line's top is at (24 - 12) / 2 = 6, and the glyph's y offset makes it 7.
    EXPECT_EQ(field.textBounds(), (Rectangle{42, 7, 16, 10}));
    EXPECT_EQ(field.getBounds(&field), (Rectangle{0, 0, 100, 24}));
    EXPECT_EQ(field.color(), 0xffffffu);
}

TEST_F(TextFieldTest, RelaysOutWhenAPropertyChanges) {
    TextField field(100, 24, "AB", kFont, 10);
    ASSERT_EQ(field.textBounds(), (Rectangle{42, 7, 16, 10}));
    field.setText("A");
    EXPECT_EQ(field.textBounds(), (Rectangle{46, 7, 8, 10}));
    field.setHAlign(HAlign::Left);
    field.setVAlign(VAlign::Bottom);
    // The 12-high line now rests on the bottom, so its top is at 12 and the ink starts one lower,
    // at 13.
    EXPECT_EQ(field.textBounds(), (Rectangle{0, 13, 8, 10}));
    field.setFontSize(20);  // the 12-high line at twice the size fills the box's height
    EXPECT_EQ(field.textBounds(), (Rectangle{0, 2, 16, 20}));
    field.setAutoScale(true);
    EXPECT_DOUBLE_EQ(field.layout().fontSize, 20);  // 24 high fits one 24-high line
    field.setHeight(12);
    // At size 20 a line needs 24, twice the new height, so auto-scaling goes down to 10, where it
    // needs exactly 12.
    EXPECT_DOUBLE_EQ(field.layout().fontSize, 10);
    field.setText("AB");
    field.setKerning(false);
    // Without kerning B starts at 9 + 1 = 10 instead of 8, so the ink ends at 18.
    EXPECT_DOUBLE_EQ(field.textBounds().width, 18);
}

TEST_F(TextFieldTest, FollowsAFontRegisteredLaterOrReplaced) {
    TextField field(100, 24, "AB", "later", 10);
    {
        std::string warning;
        // The sink refers to the local `warning`, so it has to be cleared before this block ends.
        PlatformLog::setSink([&](PlatformLog::Level, const std::string& text) { warning = text; });
        EXPECT_TRUE(field.layout().chars.empty());
        PlatformLog::setSink({});
        EXPECT_NE(warning.find("later"), std::string::npos);
    }
    TextField::registerBitmapFont(tinyFont(), "later");
    // Nothing on the field has changed since the empty layout. It has to notice the new
    // registration itself, and the same goes for the replacement below.
    EXPECT_EQ(field.layout().chars.size(), 2u);
    // A replacement under the same name: only 'A', 4 wide, and no '?' to stand in for 'B'.
    TextField::registerBitmapFont(
        std::make_shared<BitmapFont>(nullptr, "info size=10\ncommon lineHeight=12 base=9\n"
                                              "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5\n"),
        "later");
    ASSERT_EQ(field.layout().chars.size(), 1u);
    EXPECT_EQ(field.textBounds().width, 4);
    TextField::unregisterBitmapFont("later");
}

// `width` and `height` are what the field is built with; `bounds` tells which of them the
// auto-size mode overrides.
struct AutoSizeCase {
    const char* name;
    TextFieldAutoSize autoSize;
    std::string text;
    double width, height;  // as set
    Rectangle bounds;      // the box that results
    int lines;
};

TEST_F(TextFieldTest, AutoSizeLetsTheBoxFollowTheText) {
    // "AA AA" on one line has its last A at 31, so its ink is 39 wide. At a width of 30 it wraps
    // into two lines, 24 high. Modes that follow the width wrap nowhere but at explicit breaks,
    // even when the set width is 5.
    const AutoSizeCase cases[] = {
        {"none keeps the box", TextFieldAutoSize::None, "AA AA", 30, 40, {0, 0, 30, 40}, 2},
        {"horizontal: one line, width of its ink", TextFieldAutoSize::Horizontal, "AA AA", 30, 40, {0, 0, 39, 40}, 1},
        {"horizontal keeps explicit breaks", TextFieldAutoSize::Horizontal, "AB\nA", 5, 40, {0, 0, 16, 40}, 2},
        {"vertical: wrapped at the width", TextFieldAutoSize::Vertical, "AA AA", 30, 5, {0, 0, 30, 24}, 2},
        {"both", TextFieldAutoSize::BothDirections, "AA AA\nA", 5, 5, {0, 0, 39, 24}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextField field(c.width, c.height, c.text, kFont, 10);
        field.setAutoSize(c.autoSize);
        EXPECT_EQ(field.getBounds(&field), c.bounds);
        EXPECT_EQ(field.layout().numLines, c.lines);
        // The text sits inside the box it made.
        auto text = field.textBounds();
        EXPECT_GE(text.x, 0);
        EXPECT_LE(text.right(), c.bounds.width + 1e-9);
    }
}

TEST_F(TextFieldTest, AutoScaleWithHeightFollowingShrinksForTheWidthOnly) {
    // "ABAB" does not break between letters, so the font shrinks until it fits 20 wide:
    // 33 * s / 10 <= 20 holds up to 6; the height then follows the one line.
    TextField field(20, 5, "ABAB", kFont, 10);
    field.setAutoScale(true);
    // Takes the height out of the fitting: a fixed height of 5 would allow no more than size 4,
    // whose line is 4.8 high. Size 6 fits the width at 19.8, while 7 would need 23.1.
    field.setAutoSize(TextFieldAutoSize::Vertical);
    EXPECT_DOUBLE_EQ(field.layout().fontSize, 6);
    EXPECT_DOUBLE_EQ(field.getBounds(&field).height, 12 * 0.6);
}

TEST_F(TextFieldTest, SetWidthChangesTheBoxNotTheScale) {
    auto parent = std::make_shared<Sprite>();
    auto field = std::make_shared<TextField>(100, 24, "AB", kFont, 10);
    parent->addChild(field);
    field->setWidth(50);
    EXPECT_EQ(field->scaleX(), 1);
    EXPECT_EQ(field->getBounds(field.get()), (Rectangle{0, 0, 50, 24}));
    EXPECT_DOUBLE_EQ(field->textBounds().x, 17);  // re-centred in the narrower box
    field->setScale(2);
    // The height is given in the parent's units. At scale 2 a height of 60 makes the box 30 high,
    // and the scale itself stays as it was.
    field->setHeight(60);
    EXPECT_DOUBLE_EQ(field->height(), 60);
    EXPECT_EQ(field->getBounds(field.get()), (Rectangle{0, 0, 50, 30}));
}

TEST_F(TextFieldTest, BoundsAndTouchesCoverTheBox) {
    auto parent = std::make_shared<Sprite>();
    auto field = std::make_shared<TextField>(100, 24, "AB", kFont, 10);
    field->setPosition(10, 20);
    parent->addChild(field);
    EXPECT_EQ(field->getBounds(parent.get()), (Rectangle{10, 20, 100, 24}));
    // A point in the box but away from the glyphs still hits the field.
    EXPECT_EQ(parent->hitTest({15, 25}), field.get());
    // The field starts at x = 10, so 115 is 105 in its own space, just past its width of 100.
    EXPECT_EQ(parent->hitTest({115, 25}), nullptr);
    field->setTouchable(false);
    EXPECT_EQ(parent->hitTest({15, 25}), nullptr);
}

}  // namespace
