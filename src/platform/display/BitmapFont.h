#pragma once
// A bitmap font: glyphs cut from one page texture, described by an AngelCode BMFont file in
// its text or XML form (told apart by content), and the text layout that places those glyphs
// in a box: explicit line breaks, word wrapping at the box width, alignment, kerning and
// shrinking the font step by step until the text fits.
//
// Layout is plain logic on the font's metrics: it needs no renderer, so it can be tested and
// measured without a window. A font without a page texture lays out text but draws nothing.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/display/Texture.h"

namespace platform {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// One glyph of the font, in the font's own units (pixels of the page at its native size).
struct BitmapChar {
    char32_t id = 0;
    Rectangle region;               // where the glyph sits on the page
    double xOffset = 0;             // from the pen position to the glyph's left edge
    double yOffset = 0;             // from the line's top to the glyph's top edge
    double xAdvance = 0;            // how far the pen moves after the glyph
    TexturePtr texture;             // the region of the page; null when empty or with no page
};

// A glyph placed by a layout: the top-left corner of its quad in the layout's space and the
// factor its region is drawn at (region size times scale is the quad's size).
struct CharLocation {
    const BitmapChar* glyph = nullptr;
    double x = 0, y = 0;
    double scale = 1;
};

struct TextLayoutOptions {
    static constexpr double kUnbounded = std::numeric_limits<double>::infinity();

    double width = kUnbounded;      // the box; unbounded: no wrapping, aligned to the text itself
    double height = kUnbounded;
    double fontSize = 0;            // in layout units; 0 or less: the font's native size
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Center;
    bool autoScale = false;         // shrink the font until the text fits the box
    bool kerning = true;
};

struct TextLayout {
    std::vector<CharLocation> chars;  // the visible glyphs, in text order
    double fontSize = 0;              // the size the text was laid out at (after shrinking)
    double textWidth = 0;             // the widest line, up to its last glyph's right edge
    double textHeight = 0;            // number of lines times the scaled line height
    int numLines = 0;
    bool fits = true;                 // every line within the box width, all lines within its height
};

class BitmapFont {
public:
    // Font sizes tried when shrinking go down by this step and never below the minimum.
    static constexpr double kAutoScaleStep = 1;
    static constexpr double kMinAutoScaleSize = 1;

    // An empty font: no glyphs; lays out nothing.
    BitmapFont();
    // Parses `descriptor` (BMFont text or XML). Each glyph becomes a region of `page`, which
    // may be null (metrics only). An unusable descriptor gives an empty font and a warning;
    // glyphs on other pages or outside the page are left out with a warning.
    BitmapFont(TexturePtr page, std::string_view descriptor);

    bool isEmpty() const { return chars_.empty(); }
    const std::string& name() const { return name_; }
    double size() const { return size_; }              // the native size
    double lineHeight() const { return lineHeight_; }
    double baseline() const { return baseline_; }
    const TexturePtr& texture() const { return page_; }
    int numChars() const { return static_cast<int>(chars_.size()); }

    // The glyph of a code point, or nullptr.
    const BitmapChar* getChar(char32_t id) const;
    // The glyph drawn for a code point: its own, else '?', else nullptr (left out).
    const BitmapChar* getCharOrFallback(char32_t id) const;
    // The pen adjustment between two consecutive code points (0 when the font has none).
    double getKerning(char32_t first, char32_t second) const;

    // Places the glyphs of UTF-8 `text` in the box of `options`. Lines break at "\n" and wrap
    // at spaces when a glyph would pass the box width; a word wider than the box is broken
    // between letters unless the layout is shrinking the font, for which such a word does not
    // fit. With autoScale the size goes down by kAutoScaleStep from `fontSize` until the text
    // fits (never growing, never below kMinAutoScaleSize): the result is the largest such
    // step that fits, or the smallest step tried, found in a bounded number of layouts.
    TextLayout arrangeChars(std::string_view text, const TextLayoutOptions& options) const;

    // Code points of UTF-8 text; malformed bytes become U+FFFD each.
    static std::u32string decodeUtf8(std::string_view text);

private:
    struct Line;
    bool layoutLines(const std::u32string& text, double scale, const TextLayoutOptions& options, bool breakWords,
                     std::vector<Line>& lines) const;

    std::string name_;
    double size_ = 0, lineHeight_ = 0, baseline_ = 0;
    TexturePtr page_;
    std::unordered_map<char32_t, BitmapChar> chars_;
    std::unordered_map<std::uint64_t, double> kernings_;  // (first << 32 | second) -> amount
};

using BitmapFontPtr = std::shared_ptr<BitmapFont>;

}  // namespace platform
