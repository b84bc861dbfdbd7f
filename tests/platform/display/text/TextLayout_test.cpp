#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "TinyFont.h"

using namespace platform;
using platform::test::tinyFont;

namespace {

struct Placed {
    char32_t id;
    double x, y;
};

std::vector<Placed> placed(const TextLayout& layout) {
    std::vector<Placed> out;
    for (const auto& c : layout.chars) out.push_back({c.glyph->id, c.x, c.y});
    return out;
}

void expectPlaced(const TextLayout& layout, const std::vector<Placed>& expected) {
    auto got = placed(layout);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].id, expected[i].id);
        EXPECT_DOUBLE_EQ(got[i].x, expected[i].x);
        EXPECT_DOUBLE_EQ(got[i].y, expected[i].y);
    }
}

// "AB" at native size: A's pen at 0, B's at 9 - 2 (kerning), so the line's ink spans
// 0..16 (B's x offset 1 plus width 8); one line is 12 high.
struct AlignCase {
    HAlign h;
    VAlign v;
    double fontSize;
    double ax, ay;  // top-left of A's quad
};

TEST(TextLayout, AlignsTheLineInTheBox) {
    const AlignCase cases[] = {
        {HAlign::Left, VAlign::Top, 10, 0, 1},
        {HAlign::Center, VAlign::Center, 10, 42, 7},   // (100 - 16) / 2, (24 - 12) / 2 + 1
        {HAlign::Right, VAlign::Bottom, 10, 84, 13},
        {HAlign::Center, VAlign::Top, 20, 34, 2},      // twice the size: 2 * (50 - 16) / 2, 2 * 1
        {HAlign::Right, VAlign::Center, 20, 68, 2},
    };
    auto font = tinyFont();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fontSize);
        SCOPED_TRACE(static_cast<int>(c.h) * 10 + static_cast<int>(c.v));
        auto layout = font->arrangeChars("AB", {.width = 100, .height = 24, .fontSize = c.fontSize, .hAlign = c.h,
                                                .vAlign = c.v});
        const double s = c.fontSize / 10;
        expectPlaced(layout, {{U'A', c.ax, c.ay}, {U'B', c.ax + 8 * s, c.ay}});
        EXPECT_DOUBLE_EQ(layout.chars[0].scale, s);
        EXPECT_DOUBLE_EQ(layout.textWidth, 16 * s);
        EXPECT_DOUBLE_EQ(layout.textHeight, 12 * s);
        EXPECT_TRUE(layout.fits);
    }
}

TEST(TextLayout, KerningMovesThePairOnlyWhenOn) {
    auto font = tinyFont();
    TextLayoutOptions options{.hAlign = HAlign::Left, .vAlign = VAlign::Top};
    options.kerning = true;
    expectPlaced(font->arrangeChars("AB", options), {{U'A', 0, 1}, {U'B', 8, 1}});
    options.kerning = false;
    auto plain = font->arrangeChars("AB", options);
    expectPlaced(plain, {{U'A', 0, 1}, {U'B', 10, 1}});
    EXPECT_DOUBLE_EQ(plain.textWidth, 18);
    // Only an adjacent pair is kerned.
    options.kerning = true;
    expectPlaced(font->arrangeChars("A B", options), {{U'A', 0, 1}, {U'B', 14, 1}});
}

struct BreakCase {
    const char* name;
    std::string text;
    double width;
    HAlign h;
    std::vector<Placed> expected;
    int lines;
};

TEST(TextLayout, BreaksAtNewlinesAndWrapsAtTheBoxWidth) {
    const BreakCase cases[] = {
        {"explicit break", "A\nB", 100, HAlign::Left, {{U'A', 0, 1}, {U'B', 1, 13}}, 2},
        {"carriage returns ignored", "A\r\nA", 100, HAlign::Left, {{U'A', 0, 1}, {U'A', 0, 13}}, 2},
        {"empty lines count", "A\n\nA", 100, HAlign::Left, {{U'A', 0, 1}, {U'A', 0, 25}}, 3},
        // The second word would end at 39 > 30: it moves down whole.
        {"wrap at the space", "AA AA", 30, HAlign::Left,
         {{U'A', 0, 1}, {U'A', 9, 1}, {U'A', 0, 13}, {U'A', 9, 13}}, 2},
        {"a word that ends on the edge stays", "AA A", 30, HAlign::Left, {{U'A', 0, 1}, {U'A', 9, 1}, {U'A', 22, 1}}, 1},
        {"each line centred on its own", "AA A", 20, HAlign::Center,
         {{U'A', 1.5, 1}, {U'A', 10.5, 1}, {U'A', 6, 13}}, 2},
        {"trailing spaces take no width", "A   ", 20, HAlign::Right, {{U'A', 12, 1}}, 1},
        {"a word wider than the box breaks", "AAA", 20, HAlign::Left, {{U'A', 0, 1}, {U'A', 9, 1}, {U'A', 0, 13}}, 2},
        {"unbounded width never wraps", "AA AA AA", TextLayoutOptions::kUnbounded, HAlign::Left,
         {{U'A', 0, 1}, {U'A', 9, 1}, {U'A', 22, 1}, {U'A', 31, 1}, {U'A', 44, 1}, {U'A', 53, 1}}, 1},
        {"utf-8 and fallback", "\xC3\xA9Z", 100, HAlign::Left, {{U'\u00E9', 0, -1}, {U'?', 9, 1}}, 1},
    };
    auto font = tinyFont();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto layout = font->arrangeChars(
            c.text, {.width = c.width, .height = 100, .hAlign = c.h, .vAlign = VAlign::Top});
        expectPlaced(layout, c.expected);
        EXPECT_EQ(layout.numLines, c.lines);
        EXPECT_DOUBLE_EQ(layout.textHeight, 12.0 * c.lines);
    }
}

TEST(TextLayout, OverflowWithoutAutoScaleIsLaidOutAndReported) {
    auto font = tinyFont();
    auto layout = font->arrangeChars("A\nA\nA", {.width = 100, .height = 20, .hAlign = HAlign::Left,
                                                 .vAlign = VAlign::Top});
    EXPECT_EQ(layout.chars.size(), 3u);
    EXPECT_EQ(layout.fontSize, 10);
    EXPECT_FALSE(layout.fits);
}

struct ShrinkCase {
    const char* name;
    std::string text;
    double width, height, fontSize;
    double expectedSize;
    int expectedLines;
    bool fits;
};

TEST(TextLayout, AutoScaleShrinksToTheLargestStepThatFits) {
    const ShrinkCase cases[] = {
        // One line of ink 33 at native size: 33 * s / 10 <= 40 holds up to 12.
        {"width bound", "ABAB", 40, 100, 30, 12, 1, true},
        // Wrapped into two lines of 16: the height 2 * 12 * s / 10 <= 30 holds up to 12.
        {"wraps while shrinking", "AB AB", 40, 30, 30, 12, 2, true},
        // Two explicit lines: 24 * s / 10 <= 18 holds up to 7.
        {"height bound", "A\nB", 100, 18, 20, 7, 2, true},
        {"already fits: never grows", "AB", 100, 100, 20, 20, 1, true},
        {"steps keep the start's fraction", "ABAB", 40, 100, 30.5, 11.5, 1, true},
        {"nothing fits: stops at the minimum", "AB", 1, 1, 5, 1, 2, false},
        {"a start below two steps goes once", "AB", 1, 1, 2.5, 1.5, 2, false},
    };
    auto font = tinyFont();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayoutOptions options{.width = c.width, .height = c.height, .fontSize = c.fontSize, .autoScale = true};
        auto layout = font->arrangeChars(c.text, options);
        EXPECT_DOUBLE_EQ(layout.fontSize, c.expectedSize);
        EXPECT_EQ(layout.numLines, c.expectedLines);
        EXPECT_EQ(layout.fits, c.fits);
        EXPECT_DOUBLE_EQ(layout.chars.at(0).scale, c.expectedSize / 10);
        if (!c.fits) continue;
        EXPECT_LE(layout.textWidth, c.width);
        EXPECT_LE(layout.textHeight, c.height);
        // Started one step larger, it has to shrink by exactly that step.
        if (c.expectedSize < c.fontSize) {
            options.fontSize = c.expectedSize + BitmapFont::kAutoScaleStep;
            EXPECT_DOUBLE_EQ(font->arrangeChars(c.text, options).fontSize, c.expectedSize);
        }
    }
}

TEST(TextLayout, AutoScaleDoesNotBreakWordsToFit) {
    // Breaking "AAA" between letters would fit two lines into 20 x 30 at size 10; the whole
    // word has to shrink instead: 26 * s / 10 <= 20 holds up to 7.
    auto font = tinyFont();
    auto layout = font->arrangeChars("AAA", {.width = 20, .height = 30, .fontSize = 10, .autoScale = true});
    EXPECT_DOUBLE_EQ(layout.fontSize, 7);
    EXPECT_EQ(layout.numLines, 1);
}

}  // namespace

namespace {

TEST(TextLayout, AutoScaleFromAHugeSizeEndsInFewLayouts) {
    // A start a step at a time would take until the end of days.
    auto tiny = tinyFont();
    auto fromHuge = tiny->arrangeChars("ABAB", {.width = 40, .height = 30, .fontSize = 1e15, .autoScale = true});
    EXPECT_DOUBLE_EQ(fromHuge.fontSize, 12);
    EXPECT_TRUE(fromHuge.fits);
    // A font whose own size is huge: "A" is 8 of 10^12 units wide, so a box 4 wide takes 5 * 10^11.
    BitmapFont huge(nullptr, "info face=huge size=1000000000000\ncommon lineHeight=12 base=9\n"
                             "char id=65 x=0 y=0 width=8 height=10 xadvance=9\n");
    auto layout = huge.arrangeChars("A", {.width = 4, .height = 30, .autoScale = true});
    EXPECT_NEAR(layout.fontSize, 5e11, 1e3);  // the fit allows a hair of rounding
    EXPECT_TRUE(layout.fits);
    for (double size : {1e300, std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(huge.arrangeChars("A", {.width = 4, .height = 30, .fontSize = size, .autoScale = true}).chars.empty());
}

}  // namespace
