/*
 * Turns a BMFont descriptor and a page texture into glyph and kerning tables, then uses them to
 * place text in a box. The constructor picks a parser by the first visible character; both parsers
 * fill the same Descriptor, whose entries are checked before they enter chars_ and kernings_.
 * arrangeChars decodes the text, has layoutLines break it at one or more trial sizes, then aligns
 * the lines. Lines are kept in font units and scaled only when the final positions are written.
 * Results hold pointers into chars_, so they must not outlive the font.
 */
#include "platform/display/BitmapFont.h"

#include <charconv>
#include <cmath>
#include <optional>

#include <pugixml.hpp>

#include "platform/core/PlatformLog.h"

namespace platform {

namespace {

// What a descriptor says, before it meets the page texture.
struct GlyphEntry {
    // -1 stands for a missing or unusable id, which the constructor rejects.
    long long id = -1;
    double x = 0, y = 0, width = 0, height = 0;
    double xOffset = 0, yOffset = 0, xAdvance = 0;
    long long page = 0;
};

struct KerningEntry {
    long long first = -1, second = -1;
    double amount = 0;
};

struct Descriptor {
    std::string face;
    double size = 0;
    // Stays unset when the descriptor names no line height; the constructor then refuses the font.
    std::optional<double> lineHeight;
    double base = 0;
    std::vector<GlyphEntry> glyphs;
    std::vector<KerningEntry> kernings;
};

// Reads a leading number and ignores what follows it, so "12px" gives 12. from_chars does not
// depend on the locale but rejects a leading '+', hence the stripping. Empty, unreadable,
// out-of-range and non-finite input gives the fallback.
double toNumber(std::string_view text, double fallback = 0) {
    while (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value)) return fallback;
    return value;
}

// Accepts whole numbers only: "65" and "65.0" give 65, "65.5" gives the fallback. NaN is passed
// down as the inner fallback because no successful parse can return it, so a failure cannot be
// mistaken for a value.
long long toInteger(std::string_view text, long long fallback = -1) {
    double value = toNumber(text, std::nan(""));
    if (!std::isfinite(value) || value != std::floor(value)) return fallback;
    // Within this range a double holds every whole number exactly and the cast cannot overflow.
    if (value < -9.0e15 || value > 9.0e15) return fallback;
    return static_cast<long long>(value);
}

// ---- text form: one tag per line, then key=value pairs; values may be "quoted" ---------------

using Attributes = std::unordered_map<std::string, std::string>;

// Splits one line by moving the index i forward: char id=65 name="A B" gives the tag char, id = 65
// and name = A B. Only quotes let a value contain spaces, and there is no escape for a quote
// inside one. Both outputs are cleared first, so the caller can reuse them from line to line.
void parseTextLine(std::string_view line, std::string& tag, Attributes& attributes) {
    tag.clear();
    attributes.clear();
    std::size_t i = 0;
    auto skipSpace = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skipSpace();
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    tag = line.substr(start, i - start);
    while (true) {
        skipSpace();
        if (i >= line.size()) break;
        std::size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        std::string key(line.substr(keyStart, i - keyStart));
        // A key without '=' is kept with an empty value. emplace does not replace an earlier value
        // of the same key, whereas the assignment below lets the later one win.
        if (i >= line.size() || line[i] != '=') {
            attributes.emplace(std::move(key), "");
            continue;
        }
        ++i;  // '='
        std::string value;
        if (i < line.size() && line[i] == '"') {
            std::size_t close = line.find('"', i + 1);
            // An unclosed quote takes the rest of the line; i then stops at the end instead of one
            // past it.
            if (close == std::string_view::npos) close = line.size();
            value = line.substr(i + 1, close - i - 1);
            i = close < line.size() ? close + 1 : close;
        } else {
            std::size_t valueStart = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            value = line.substr(valueStart, i - valueStart);
        }
        attributes[std::move(key)] = std::move(value);
    }
}

// The view points into the map's own string, so it is valid only until the map changes. A missing
// key gives an empty view, which the number readers turn into their fallback.
std::string_view attribute(const Attributes& attributes, const char* key) {
    auto it = attributes.find(key);
    return it == attributes.end() ? std::string_view() : std::string_view(it->second);
}

// Succeeds once an info or common line has been seen; char and kerning lines alone are not enough.
// Other tags are ignored.
bool parseText(std::string_view text, Descriptor& out) {
    std::string tag;
    Attributes a;
    bool any = false;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline: everything left is then removed, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        parseTextLine(line, tag, a);
        if (tag == "info") {
            out.face = std::string(attribute(a, "face"));
            out.size = toNumber(attribute(a, "size"));
            any = true;
        } else if (tag == "common") {
            if (a.count("lineHeight")) out.lineHeight = toNumber(attribute(a, "lineHeight"));
            out.base = toNumber(attribute(a, "base"));
            any = true;
        } else if (tag == "char") {
            GlyphEntry g;
            g.id = toInteger(attribute(a, "id"));
            g.x = toNumber(attribute(a, "x"));
            g.y = toNumber(attribute(a, "y"));
            g.width = toNumber(attribute(a, "width"));
            g.height = toNumber(attribute(a, "height"));
            g.xOffset = toNumber(attribute(a, "xoffset"));
            g.yOffset = toNumber(attribute(a, "yoffset"));
            g.xAdvance = toNumber(attribute(a, "xadvance"));
            // A glyph that names no page counts as being on page 0, the one page the constructor
            // accepts.
            g.page = toInteger(attribute(a, "page"), 0);
            out.glyphs.push_back(g);
        } else if (tag == "kerning") {
            out.kernings.push_back({toInteger(attribute(a, "first")), toInteger(attribute(a, "second")),
                                    toNumber(attribute(a, "amount"))});
        }
    }
    return any;
}

// ---- XML form --------------------------------------------------------------------------------

double xmlNumber(const pugi::xml_node& node, const char* name) { return toNumber(node.attribute(name).value()); }

// Needs only a font root element to succeed. pugixml returns an empty handle for a missing child
// or attribute, and its value reads as "", so absent info, chars or kernings elements need no
// checks of their own.
bool parseXml(std::string_view text, Descriptor& out) {
    pugi::xml_document doc;
    auto result = doc.load_buffer(text.data(), text.size());
    if (!result) {
        PlatformLog::warning(std::string("BitmapFont: unreadable XML descriptor: ") + result.description());
        return false;
    }
    auto font = doc.child("font");
    if (!font) return false;
    auto info = font.child("info");
    out.face = info.attribute("face").value();
    out.size = xmlNumber(info, "size");
    auto common = font.child("common");
    if (common.attribute("lineHeight")) out.lineHeight = xmlNumber(common, "lineHeight");
    out.base = xmlNumber(common, "base");
    for (auto c : font.child("chars").children("char")) {
        GlyphEntry g;
        g.id = toInteger(c.attribute("id").value());
        g.x = xmlNumber(c, "x");
        g.y = xmlNumber(c, "y");
        g.width = xmlNumber(c, "width");
        g.height = xmlNumber(c, "height");
        g.xOffset = xmlNumber(c, "xoffset");
        g.yOffset = xmlNumber(c, "yoffset");
        g.xAdvance = xmlNumber(c, "xadvance");
        g.page = toInteger(c.attribute("page").value(), 0);
        out.glyphs.push_back(g);
    }
    for (auto k : font.child("kernings").children("kerning")) {
        out.kernings.push_back({toInteger(k.attribute("first").value()), toInteger(k.attribute("second").value()),
                                xmlNumber(k, "amount")});
    }
    return true;
}

// A UTF-8 byte order mark may precede either form.
std::string_view withoutByteOrderMark(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

// Blank input is not XML; it goes to parseText, which finds no tag and fails.
bool looksLikeXml(std::string_view text) {
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        return c == '<';
    }
    return false;
}

bool isBreakSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// Slack for rounding, so text or a glyph that exactly fills its space is not rejected after a
// division by the scale.
constexpr double kEpsilon = 1e-9;

}  // namespace

// ---- construction ----------------------------------------------------------------------------

BitmapFont::BitmapFont() = default;

BitmapFont::BitmapFont(TexturePtr page, std::string_view descriptor) : page_(std::move(page)) {
    descriptor = withoutByteOrderMark(descriptor);
    Descriptor d;
    bool parsed = looksLikeXml(descriptor) ? parseXml(descriptor, d) : parseText(descriptor, d);
    if (!parsed || !d.lineHeight || *d.lineHeight <= 0) {
        PlatformLog::warning("BitmapFont: descriptor without a usable line height; the font is empty");
        // Nothing else has been set yet, so dropping the page leaves the same state as a
        // default-built font.
        page_.reset();
        return;
    }
    name_ = d.face;
    lineHeight_ = *d.lineHeight;
    baseline_ = d.base;
    // A negative size means the generator matched the cell height; the magnitude is the size.
    size_ = std::abs(d.size) > 0 ? std::abs(d.size) : lineHeight_;

    int leftOut = 0;
    for (const auto& g : d.glyphs) {
        // The id must be checked before it is narrowed to char32_t: 0x10FFFF is the last Unicode
        // code point. A zero width or height is allowed, as a space often has no pixels but still
        // needs its advance.
        bool bad = g.id < 0 || g.id > 0x10FFFF || g.page != 0 || g.width < 0 || g.height < 0 || g.x < 0 || g.y < 0;
        // On a page 256 wide, x = 250 with width 10 ends at 260 and is left out. Without a page
        // there are no bounds to check.
        if (!bad && page_ && (g.x + g.width > page_->width() + kEpsilon || g.y + g.height > page_->height() + kEpsilon))
            bad = true;
        if (bad) {
            ++leftOut;
            continue;
        }
        BitmapChar c;
        c.id = static_cast<char32_t>(g.id);
        c.region = {g.x, g.y, g.width, g.height};
        c.xOffset = g.xOffset;
        c.yOffset = g.yOffset;
        c.xAdvance = g.xAdvance;
        if (page_ && !c.region.isEmpty()) c.texture = Texture::fromRegion(page_, c.region);
        chars_[c.id] = std::move(c);
    }
    for (const auto& k : d.kernings) {
        if (k.first < 0 || k.second < 0 || k.first > 0x10FFFF || k.second > 0x10FFFF) continue;
        // The first code point fills the upper 32 bits and the second the lower, so "AV" and "VA"
        // are separate pairs. getKerning must build its key the same way.
        kernings_[(static_cast<std::uint64_t>(k.first) << 32) | static_cast<std::uint64_t>(k.second)] = k.amount;
    }
    if (leftOut > 0)
        PlatformLog::warning("BitmapFont '" + name_ + "': " + std::to_string(leftOut) +
                             " glyph(s) left out (bad id, another page, or outside the page)");
    if (chars_.empty()) PlatformLog::warning("BitmapFont '" + name_ + "': descriptor has no glyphs");
}

// ---- lookup ----------------------------------------------------------------------------------

const BitmapChar* BitmapFont::getChar(char32_t id) const {
    auto it = chars_.find(id);
    return it == chars_.end() ? nullptr : &it->second;
}

const BitmapChar* BitmapFont::getCharOrFallback(char32_t id) const {
    if (auto c = getChar(id)) return c;
    return getChar(U'?');
}

double BitmapFont::getKerning(char32_t first, char32_t second) const {
    auto it = kernings_.find((static_cast<std::uint64_t>(first) << 32) | static_cast<std::uint64_t>(second));
    return it == kernings_.end() ? 0 : it->second;
}

// The lead byte tells how many bytes follow and supplies the top bits; each following byte adds
// six more. E2 82 AC starts with 2, becomes 0x82, then 0x20AC.
std::u32string BitmapFont::decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        // -1 marks a byte that cannot start a sequence, such as a stray continuation byte.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        std::size_t j = 1;
        for (; j <= static_cast<std::size_t>(extra); ++j) {
            if (i + j >= text.size()) break;
            auto cb = static_cast<unsigned char>(text[i + j]);
            if ((cb & 0xC0) != 0x80) break;
            cp = (cp << 6) | (cb & 0x3F);
        }
        // j counts the bytes that did belong together. Only those are skipped, so the byte that
        // broke the sequence is read again as a start: E2 82 41 gives U+FFFD and then 'A'.
        if (j <= static_cast<std::size_t>(extra)) {  // cut short
            out.push_back(U'\uFFFD');
            i += j;
            continue;
        }
        // The smallest code point each length may encode. It rejects overlong forms: C0 80 decodes
        // to 0, below 0x80. A complete but invalid sequence, surrogates included, yields a single
        // U+FFFD.
        static constexpr char32_t kMinForLength[] = {0, 0x80, 0x800, 0x10000};
        bool valid = cp >= kMinForLength[extra] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        out.push_back(valid ? cp : U'\uFFFD');
        i += extra + 1;
    }
    return out;
}

// ---- layout ----------------------------------------------------------------------------------

struct BitmapFont::Line {
    // space follows the character in the text, not the glyph: a tab drawn with the fallback '?'
    // still counts as a space.
    struct Placed {
        const BitmapChar* glyph;
        double penX;  // in font units, from the line's start
        bool space;
    };
    std::vector<Placed> chars;

    // Up to the right edge of the last glyph that is not a space.
    double width() const {
        // Takes the maximum over the line because offsets and kerning can let an earlier glyph
        // reach further right than the last. A line of spaces alone has width 0.
        double w = 0;
        for (const auto& p : chars)
            if (!p.space) w = std::max(w, p.penX + p.glyph->xOffset + p.glyph->region.width);
        return w;
    }
};

// Breaks the text into lines at one scale; false when it does not fit the box.
bool BitmapFont::layoutLines(const std::u32string& text, double scale, const TextLayoutOptions& options,
                             bool breakWords, std::vector<Line>& lines) const {
    // The box is converted to font units instead of scaling each glyph: at scale 0.5, a box 100
    // wide holds 200 units. An infinite side stays infinite and never causes a wrap.
    const double boxWidth = options.width / scale;
    const double boxHeight = options.height / scale;
    // Starts with one line, so empty text still has the height of a line.
    lines.assign(1, Line());
    double penX = 0;
    int lastSpace = -1;  // index in the current line of the last space, a place to wrap
    const BitmapChar* previous = nullptr;

    for (char32_t cp : text) {
        if (cp == U'\n') {
            lines.emplace_back();
            penX = 0;
            lastSpace = -1;
            previous = nullptr;
            continue;
        }
        // Dropped so that "\r\n" breaks the line once.
        if (cp == U'\r') continue;
        const BitmapChar* glyph = getCharOrFallback(cp);
        if (!glyph) continue;
        const bool space = isBreakSpace(cp);
        // Uses the ids of the glyphs drawn, so a character replaced by '?' is kerned as '?'.
        const double kern = options.kerning && previous ? getKerning(previous->id, glyph->id) : 0;

        Line* line = &lines.back();
        // Spaces never wrap; they may hang past the edge, where width() ignores them. A line's
        // first glyph is placed even when it is wider than the box, so no empty line is produced
        // ahead of it.
        if (!space && !line->chars.empty() &&
            penX + kern + glyph->xOffset + glyph->region.width > boxWidth + kEpsilon) {
            if (lastSpace >= 0) {
                // The word after the last space moves to a new line.
                Line next;
                // With glyphs 10 wide and a box of 45, "ab cd" overflows at d, whose pen is 40.
                // The c at 30 moves to the new line, the shift of 30 puts it at 0, and d lands at
                // 10. The space stays at the end of the old line.
                next.chars.assign(line->chars.begin() + lastSpace + 1, line->chars.end());
                line->chars.resize(lastSpace + 1);
                // If the space was the last thing placed, no glyph moves, and this shift makes the
                // new one start at 0.
                double shift = next.chars.empty() ? penX + kern : next.chars.front().penX;
                for (auto& p : next.chars) p.penX -= shift;
                penX = penX + kern - shift;
                lines.push_back(std::move(next));
                // The index referred to the old line, and the part that moved contains no space.
                lastSpace = -1;
                line = &lines.back();
                line->chars.push_back({glyph, penX, space});
                penX += glyph->xAdvance;
                previous = glyph;
                continue;
            }
            if (breakWords) {
                lines.emplace_back();
                line = &lines.back();
                line->chars.push_back({glyph, 0, space});
                penX = glyph->xAdvance;
                previous = glyph;
                continue;
            }
            // Otherwise the word overflows the line, and the width check below reports it.
        }
        penX += kern;
        // Taken before the push, so it is the space's own index.
        if (space) lastSpace = static_cast<int>(line->chars.size());
        line->chars.push_back({glyph, penX, space});
        penX += glyph->xAdvance;
        previous = glyph;
    }

    // `lines` stays filled on failure too, and arrangeChars still places those lines when no size
    // fits.
    if (static_cast<double>(lines.size()) * lineHeight_ > boxHeight + kEpsilon) return false;
    for (const auto& l : lines)
        if (l.width() > boxWidth + kEpsilon) return false;
    return true;
}

TextLayout BitmapFont::arrangeChars(std::string_view text, const TextLayoutOptions& options) const {
    TextLayout out;
    // Zero, negative, NaN and infinite sizes all fall back to the native size.
    double fontSize = options.fontSize > 0 && std::isfinite(options.fontSize) ? options.fontSize : size_;
    out.fontSize = fontSize;
    // Also keeps size_ from being a zero divisor below. The result has no lines and keeps its
    // default fits = true.
    if (isEmpty() || size_ <= 0) return out;

    const std::u32string codePoints = decodeUtf8(text);
    std::vector<Line> lines;
    bool fits = layoutLines(codePoints, fontSize / size_, options, !options.autoScale, lines);
    if (!fits && options.autoScale) {
        // The sizes tried are fontSize - n steps down to the minimum. A smaller size never
        // fits worse (each line holds as much or more), so the largest that fits is found by
        // halving the range: a handful of layouts even for a font of a huge size.
        const double start = fontSize;
        // Number of whole steps available: from 20 down to 1 there are 19, and 20.5 stops at 1.5.
        // A start below the minimum gives a negative range, clamped to 0 so that the size is not
        // raised.
        const double range = std::floor((start - kMinAutoScaleSize) / kAutoScaleStep + kEpsilon);
        const double last = std::max(0.0, range);
        // Rounding at a huge start must not take a step below the minimum.
        auto sizeAt = [&](double n) { return n > 0 ? std::max(start - n * kAutoScaleStep, kMinAutoScaleSize) : start; };
        // The smallest size is tried first: if even that fails, there is nothing to search for.
        if (last > 0 && layoutLines(codePoints, sizeAt(last) / size_, options, false, lines)) {
            double tooBig = 0, fitting = last;  // sizeAt(tooBig) does not fit, sizeAt(fitting) does
            while (fitting - tooBig > 1) {
                // If 12 is the largest fitting size below a start of 20, the steps tried are 9, 4,
                // 6, 7 and 8, that is sizes 11, 16, 14, 13 and 12.
                const double middle = std::floor((tooBig + fitting) / 2);
                // Huge doubles cannot represent every whole number, so the middle may round onto
                // an end, and the loop would then never finish.
                if (middle <= tooBig || middle >= fitting) break;  // no whole step between them
                if (layoutLines(codePoints, sizeAt(middle) / size_, options, false, lines)) fitting = middle;
                else tooBig = middle;
            }
            fontSize = sizeAt(fitting);
            // Laid out again because `lines` holds the last trial, which may have been a size that
            // did not fit.
            fits = layoutLines(codePoints, fontSize / size_, options, false, lines);
        } else {
            // Nothing fits: show it at the smallest size, words broken where they must be.
            fontSize = sizeAt(last);
            fits = layoutLines(codePoints, fontSize / size_, options, true, lines);
        }
    }

    const double scale = fontSize / size_;
    double widest = 0;
    for (const auto& l : lines) widest = std::max(widest, l.width());
    const double textHeight = static_cast<double>(lines.size()) * lineHeight_;
    // An unbounded side aligns the text to its own extent.
    const double alignWidth = std::isfinite(options.width) ? options.width / scale : widest;
    // Subtracting from an infinite side would push every glyph to infinity.
    const double alignHeight = std::isfinite(options.height) ? options.height / scale : textHeight;

    double top = 0;
    // Text taller than the box gives a negative top, so centred text sticks out equally above and
    // below.
    if (options.vAlign == VAlign::Center) top = (alignHeight - textHeight) / 2;
    else if (options.vAlign == VAlign::Bottom) top = alignHeight - textHeight;

    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Trailing spaces are not part of this width, so they do not shift centred or
        // right-aligned text.
        const double lineWidth = lines[i].width();
        double left = 0;
        if (options.hAlign == HAlign::Center) left = (alignWidth - lineWidth) / 2;
        else if (options.hAlign == HAlign::Right) left = alignWidth - lineWidth;
        const double lineTop = top + static_cast<double>(i) * lineHeight_;
        for (const auto& p : lines[i].chars) {
            // Glyphs without pixels have already moved the pen and need no quad.
            if (p.glyph->region.isEmpty()) continue;
            // The sum is in font units and is scaled once: left 10, pen 20 and offset 2 at scale
            // 0.5 give x = 16.
            out.chars.push_back({p.glyph, (left + p.penX + p.glyph->xOffset) * scale,
                                 (lineTop + p.glyph->yOffset) * scale, scale});
        }
    }
    out.fontSize = fontSize;
    out.textWidth = widest * scale;
    out.textHeight = textHeight * scale;
    out.numLines = static_cast<int>(lines.size());
    out.fits = fits;
    return out;
}

}  // namespace platform
