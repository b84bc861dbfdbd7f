#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/com/HtmlEntities.h"

using tozzle::HtmlEntities;

namespace {

struct Pair {
    std::string text, encoded;
};

// Texts and their encodings; decoding each encoding must give the text back.
const std::vector<Pair> kPairs = {
    {"", ""},
    {"plain", "plain"},
    {"a/b", "a&frasl;b"},
    {"two words here", "two&nbsp;words&nbsp;here"},
    {"&lt;", "&amp;lt;"},
    {"&", "&amp;"},
    {"<b class=\"x\">it's</b>", "&lt;b&nbsp;class=&quot;x&quot;&gt;it&apos;s&lt;&frasl;b&gt;"},
    {"\u200E", "&lrm;"},
    {"\u200F", "&rlm;"},
    {"\u00C0\u00E0", "&Agrave;&agrave;"},
    {"\u20AC5 \u2264 \u03C0", "&euro;5&nbsp;&le;&nbsp;&pi;"},
    {"\u03D1\u2665\u0152\u0153\u2030", "&thetasym;&hearts;&OElig;&oelig;&permil;"},
    {"\u00A0\u00AD\u2044", "\u00A0\u00AD\u2044"},  // no rows: no-break space, soft hyphen, fraction slash
    {"\u6F22\U0001F600", "\u6F22\U0001F600"},
};

TEST(HtmlEntities, EncodesAndDecodesBack) {
    for (const auto& p : kPairs) {
        EXPECT_EQ(HtmlEntities::encode(p.text), p.encoded) << p.text;
        EXPECT_EQ(HtmlEntities::decode(p.encoded), p.text) << p.encoded;
    }
}

TEST(HtmlEntities, DecodingAnEncodingGivesTheTextBack) {
    const std::vector<std::string> texts = {
        "&amp;lt; &&; &foo; &#60; &AMP;", "ends with &", "; & ;; &&amp", "&nbsp; and a space",
        "Stra\u00DFe \u00BD \u2212 \u2022 \u2026", std::string("bad \xC3 utf \xFF\xFE"),
    };
    for (const auto& t : texts) EXPECT_EQ(HtmlEntities::decode(HtmlEntities::encode(t)), t) << t;
}

TEST(HtmlEntities, OverlongAndOtherInvalidFormsAreBytesThatPassUnchanged) {
    const std::vector<std::string> invalid = {
        "\xE0\x82\xAC",      // U+00AC, whose own form C2 AC is "&not;"
        "\xC0\xBC",           // "<"
        "\xC1\xA6",           // "&"
        "\xF0\x82\x82\xAC",  // U+20AC, the euro sign, in four bytes
        "\xED\xA0\x80",      // a surrogate
        "\xF4\x90\x80\x80",  // past the last character
    };
    for (const auto& t : invalid) {
        EXPECT_EQ(HtmlEntities::encode(t), t);
        EXPECT_EQ(HtmlEntities::decode(HtmlEntities::encode(t)), t);
    }
    // The shortest forms keep their references.
    EXPECT_EQ(HtmlEntities::encode("\xC2\xAC<\xE2\x82\xAC"), "&not;&lt;&euro;");
}

TEST(HtmlEntities, DecodeLeavesWhatIsNotARowOfTheTable) {
    for (std::string t : {"&AMP;", "&Lt;", "&#60;", "&#x3C;", "&foo;", "&amp", "& amp;", "&;", "&thetasymx;",
                          // names HTML 4.01 has that the table leaves out
                          "&alefsym;", "&dArr;", "&hArr;", "&image;", "&lArr;", "&lang;", "&rArr;", "&rang;",
                          "&real;", "&shy;", "&uArr;", "&weierp;", "&zwj;", "&zwnj;"})
        EXPECT_EQ(HtmlEntities::decode(t), t) << t;
}

TEST(HtmlEntities, CharactersOfTheLeftOutNamesPassThroughEncoding) {
    for (std::string t : {"\u2135", "\u21D3", "\u21D4", "\u2111", "\u21D0", "\u2329", "\u21D2", "\u232A", "\u211C",
                          "\u00AD", "\u21D1", "\u2118", "\u200D", "\u200C"})
        EXPECT_EQ(HtmlEntities::encode(t), t);
}

TEST(HtmlEntities, DecodesEachReferenceOnceFromTheLeft) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (auto c : {Case{"&amp;amp;", "&amp;"}, Case{"&lt&gt;", "&lt>"}, Case{"&&lt;;", "&<;"},
                   Case{"x&nbsp;&nbsp;y", "x  y"}, Case{"&frasl;&apos;&quot;", "/'\""}})
        EXPECT_EQ(HtmlEntities::decode(c.in), c.out) << c.in;
}

// Walks every character up to U+2FFF (the table's highest is U+2666): exactly the 239 rows
// encode to a reference, and each decodes back to its one character.
TEST(HtmlEntities, ExactlyTheTablesCharactersHaveReferences) {
    auto utf8 = [](char32_t c) {
        std::string s;
        if (c < 0x80) {
            s += char(c);
        } else if (c < 0x800) {
            s += char(0xC0 | (c >> 6));
            s += char(0x80 | (c & 0x3F));
        } else {
            s += char(0xE0 | (c >> 12));
            s += char(0x80 | ((c >> 6) & 0x3F));
            s += char(0x80 | (c & 0x3F));
        }
        return s;
    };
    int referenced = 0;
    for (char32_t c = 1; c < 0x3000; ++c) {
        if (c >= 0xD800 && c < 0xE000) continue;
        const std::string text = utf8(c);
        const std::string encoded = HtmlEntities::encode(text);
        if (encoded == text) continue;
        ++referenced;
        EXPECT_EQ(encoded.front(), '&');
        EXPECT_EQ(encoded.back(), ';');
        EXPECT_EQ(HtmlEntities::decode(encoded), text) << encoded;
    }
    EXPECT_EQ(referenced, 239);
}

}  // namespace
