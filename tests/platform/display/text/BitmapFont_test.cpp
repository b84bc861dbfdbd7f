/*
 * Feeds font descriptors, as text and as XML, to BitmapFont and checks the metrics, glyphs and
 * kerning it reads. Damaged input must not throw: it leaves out single glyphs or yields an empty
 * font, and reports this through the log, which a small collector captures. Fonts are built
 * without a texture, so parsing and layout are tested apart from drawing. The UTF-8 decoder is
 * tested on its own at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TinyFont.h"
#include "platform/core/PlatformLog.h"

using namespace platform;
using platform::test::readFixture;
using platform::test::tinyFont;

namespace {

// Collects warnings for the length of a test.
class WarningLog {
public:
    // The sink captures `this`, so the object must stay where it was built. Two of them at once
    // would not work either: the newer replaces the older one's sink, and whichever ends first
    // removes it.
    WarningLog() {
        PlatformLog::setSink([this](PlatformLog::Level level, const std::string& text) {
            if (level == PlatformLog::Level::Warning) warnings.push_back(text);
        });
    }
    // The destructor body runs before the members are destroyed, so no message can reach
    // `warnings` after it is gone.
    ~WarningLog() { PlatformLog::setSink({}); }
    std::vector<std::string> warnings;
};

struct GlyphCase {
    char32_t id;
    Rectangle region;
    double xOffset, yOffset, xAdvance;
};

// The values the shared fixture must yield. The space has an empty region but still advances by 4,
// and the accented letter has a negative y offset because it rises above the top of the line.
const GlyphCase kTinyGlyphs[] = {
    {U' ', {0, 0, 0, 0}, 0, 0, 4},
    {U'?', {16, 0, 6, 10}, 0, 1, 7},
    {U'A', {0, 0, 8, 10}, 0, 1, 9},
    {U'B', {8, 0, 8, 10}, 1, 1, 10},
    {U'\u00E9', {24, 0, 8, 12}, 0, -1, 9},
};

// The parameter is a fixture file name. The same expectations run on both descriptor forms, so the
// two parsers cannot drift apart unnoticed.
class BothForms : public ::testing::TestWithParam<const char*> {};

TEST_P(BothForms, ReadsMetricsGlyphsAndKerning) {
    WarningLog log;
    auto font = tinyFont(nullptr, GetParam());
    EXPECT_TRUE(log.warnings.empty());
    EXPECT_EQ(font->name(), "Tiny Test");
    EXPECT_EQ(font->size(), 10);
    EXPECT_EQ(font->lineHeight(), 12);
    EXPECT_EQ(font->baseline(), 9);
    ASSERT_EQ(font->numChars(), 5);
    for (const auto& g : kTinyGlyphs) {
        SCOPED_TRACE(static_cast<unsigned>(g.id));
        const BitmapChar* c = font->getChar(g.id);
        // Stops here on a missing glyph, since the lines below dereference the pointer.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->id, g.id);
        EXPECT_EQ(c->region, g.region);
        EXPECT_EQ(c->xOffset, g.xOffset);
        EXPECT_EQ(c->yOffset, g.yOffset);
        EXPECT_EQ(c->xAdvance, g.xAdvance);
    }
    // Kerning belongs to an ordered pair: A before B moves closer by 2, while B before A has no
    // entry and gives 0.
    EXPECT_EQ(font->getKerning(U'A', U'B'), -2);
    EXPECT_EQ(font->getKerning(U'B', U'A'), 0);
    EXPECT_EQ(font->getChar(U'Z'), nullptr);

    // A byte order mark in front changes nothing.
    BitmapFont marked(nullptr, "\xEF\xBB\xBF" + readFixture(GetParam()));
    EXPECT_EQ(marked.name(), "Tiny Test");
    EXPECT_EQ(marked.numChars(), 5);
}

INSTANTIATE_TEST_SUITE_P(Descriptor, BothForms, ::testing::Values("tiny.fnt", "tiny_xml.fnt"));

TEST(BitmapFont, MissingGlyphFallsBackToQuestionMarkOrIsLeftOut) {
    auto font = tinyFont();
    EXPECT_EQ(font->getCharOrFallback(U'Z')->id, U'?');
    EXPECT_EQ(font->getCharOrFallback(U'A')->id, U'A');

    BitmapFont noQuestionMark(nullptr,
                              "common lineHeight=12 base=9\n"
                              "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=1 xadvance=9\n");
    EXPECT_EQ(noQuestionMark.getCharOrFallback(U'Z'), nullptr);
    // No glyph and no '?' to stand in, so Z is dropped. The second A then sits at 9, the advance
    // of the first.
    auto layout = noQuestionMark.arrangeChars("AZA", {.hAlign = HAlign::Left, .vAlign = VAlign::Top});
    ASSERT_EQ(layout.chars.size(), 2u);
    EXPECT_EQ(layout.chars[1].x, 9);  // the missing glyph takes no room
}

TEST(BitmapFont, NegativeInfoSizeCountsByMagnitude) {
    BitmapFont font(nullptr, "info face=\"Cell\" size=-24\ncommon lineHeight=30 base=20\n"
                             "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=1 xadvance=9\n");
    EXPECT_EQ(font.size(), 24);
}

struct BrokenCase {
    const char* name;
    const char* descriptor;
};

// Some rows hold usable parts, such as a valid glyph beside a zero line height, or a good line
// height under the wrong root element. The whole font is still given up, because lines cannot be
// laid out without a valid height.
const BrokenCase kBroken[] = {
    {"empty", ""},
    {"not a descriptor", "\x01\x02 garbage \xff\xfe"},
    {"no common line", "info face=x size=10\nchar id=65 x=0 y=0 width=8 height=10 xadvance=9\n"},
    {"zero line height", "common lineHeight=0 base=0\nchar id=65 x=0 y=0 width=8 height=10 xadvance=9\n"},
    {"non-numeric line height", "common lineHeight=tall base=0\nchar id=65 width=8 height=10 xadvance=9\n"},
    {"truncated XML", "<?xml version=\"1.0\"?><font><common lineHeight=\"12\"/><chars><char id=\"65\""},
    {"XML of something else", "<atlas><common lineHeight=\"12\"/></atlas>"},
};

TEST(BitmapFont, BrokenDescriptorGivesEmptyFontAndWarning) {
    for (const auto& c : kBroken) {
        SCOPED_TRACE(c.name);
        WarningLog log;
        BitmapFont font(nullptr, c.descriptor);
        EXPECT_TRUE(font.isEmpty());
        EXPECT_FALSE(log.warnings.empty());
        // Auto-scaling looks for a size that fits, so it must also come to an end for a font that
        // has no glyphs and no line height.
        auto layout = font.arrangeChars("AB", {.width = 100, .height = 100, .autoScale = true});
        EXPECT_TRUE(layout.chars.empty());
    }
}

TEST(BitmapFont, BadGlyphEntriesAreLeftOutWithWarning) {
    WarningLog log;
    BitmapFont font(nullptr,
                    "common lineHeight=12 base=9\n"
                    "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=1 xadvance=9 page=0\n"
                    "char id=66 x=8 y=0 width=8 height=10 xoffset=0 yoffset=1 xadvance=9 page=1\n"
                    "char id=-5 x=0 y=0 width=8 height=10 xadvance=9\n"
                    "char id=67 x=0 y=0 width=-8 height=10 xadvance=9\n");
    // Three entries are refused: 66 lies on page 1, one id is negative, and 67 has a negative
    // width. They share a single warning that carries their count, rather than one message per
    // glyph.
    EXPECT_EQ(font.numChars(), 1);
    EXPECT_NE(font.getChar(U'A'), nullptr);
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("3 glyph"), std::string::npos);
}

struct Utf8Case {
    const char* name;
    std::string text;
    std::u32string codePoints;
};

TEST(BitmapFont, DecodesUtf8AndReplacesMalformedBytes) {
    // A malformed sequence gives one U+FFFD as a whole, not one per byte: the four bytes beyond
    // Unicode become a single mark. A byte that cannot continue a sequence is decoded afresh, so
    // the A after a lone C3 survives. The literal with the stray byte is split because B would
    // otherwise be read as part of the hex escape.
    const Utf8Case cases[] = {
        {"ascii", "AB ?", U"AB ?"},
        {"two bytes", "caf\xC3\xA9", U"caf\u00E9"},
        {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"stray continuation", "A\x80" "B", U"A\uFFFDB"},
        {"cut short at the end", "A\xE2\x82", U"A\uFFFD"},
        {"cut short by ascii", "\xC3" "A", U"\uFFFDA"},
        {"overlong", "\xC0\xAF", U"\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD"},
        {"beyond unicode", "\xF4\x90\x80\x80", U"\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BitmapFont::decodeUtf8(c.text), c.codePoints);
    }
}

}  // namespace
