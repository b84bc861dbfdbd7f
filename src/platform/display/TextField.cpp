/*
 * Turns text and a registered bitmap font into placed glyphs, and draws each glyph as a textured
 * quad. Setters store their value and call invalidate; the layout itself is computed on demand in
 * layout(), which box, textBounds, getBounds and render all go through. Fonts sit in one registry
 * shared by all fields, whose version number tells a field that its cached layout may be out of
 * date.
 */
#include "platform/display/TextField.h"

#include <unordered_map>

#include "platform/core/PlatformLog.h"
#include "platform/display/Painter.h"

namespace platform {

namespace {

struct FontRegistry {
    std::unordered_map<std::string, BitmapFontPtr> fonts;
    std::uint64_t version = 1;  // bumped on every change, so text fields know to lay out again
};

// A function-local static is built on first use, so fonts can be registered even while other
// globals are being initialised.
FontRegistry& registry() {
    static FontRegistry r;
    return r;
}

}  // namespace

// ---- fonts by name ---------------------------------------------------------------------------

void TextField::registerBitmapFont(BitmapFontPtr font, const std::string& name) {
    if (!font) {
        PlatformLog::warning("TextField: no font given to register as '" + name + "'");
        return;
    }
    auto& r = registry();
    // An empty name falls back to the font's own. A name already in use gets the new font, and the
    // version step makes fields with a cached layout arrange their text again.
    r.fonts[name.empty() ? font->name() : name] = std::move(font);
    ++r.version;
}

void TextField::unregisterBitmapFont(const std::string& name) {
    auto& r = registry();
    // An unknown name leaves the version alone, which spares every field a needless new layout.
    if (r.fonts.erase(name) > 0) ++r.version;
}

BitmapFontPtr TextField::getBitmapFont(const std::string& name) {
    auto& fonts = registry().fonts;
    auto it = fonts.find(name);
    return it == fonts.end() ? nullptr : it->second;
}

// ---- properties ------------------------------------------------------------------------------

TextField::TextField(double width, double height, std::string text, std::string fontName, double fontSize,
                     std::uint32_t color)
    : text_(std::move(text)),
      fontName_(std::move(fontName)),
      fontSize_(fontSize),
      color_(color),
      boxWidth_(width),
      boxHeight_(height) {}

void TextField::setText(std::string text) {
    // Setting the same text again keeps the cached layout, so callers may do so every frame at
    // little cost.
    if (text == text_) return;
    text_ = std::move(text);
    invalidate();
}

void TextField::setFontName(std::string name) {
    if (name == fontName_) return;
    fontName_ = std::move(name);
    invalidate();
}

void TextField::setFontSize(double size) {
    fontSize_ = size;
    invalidate();
}

void TextField::setHAlign(HAlign align) {
    hAlign_ = align;
    invalidate();
}

void TextField::setVAlign(VAlign align) {
    vAlign_ = align;
    invalidate();
}

void TextField::setKerning(bool kerning) {
    kerning_ = kerning;
    invalidate();
}

void TextField::setAutoScale(bool autoScale) {
    autoScale_ = autoScale;
    invalidate();
}

void TextField::setAutoSize(TextFieldAutoSize autoSize) {
    autoSize_ = autoSize;
    invalidate();
}

void TextField::setWidth(double width) {
    // The box is local; divide out the scale so the size in the parent's space is `width`.
    boxWidth_ = width / (scaleX() != 0 ? scaleX() : 1);
    invalidate();
}

void TextField::setHeight(double height) {
    // As with the width: height 100 at scaleY 2 gives a box 50 high. A scale of 0 counts as 1 to
    // avoid dividing by zero.
    boxHeight_ = height / (scaleY() != 0 ? scaleY() : 1);
    invalidate();
}

// ---- layout ----------------------------------------------------------------------------------

const TextLayout& TextField::layout() const {
    const auto version = registry().version;
    // Both tests are needed: the flag covers this field's own properties, the version covers fonts
    // registered or removed since.
    if (layoutValid_ && layoutRegistryVersion_ == version) return layout_;

    // A direction that follows the text is laid out without a limit and afterwards takes the
    // measured text size; the other keeps the box size.
    const bool widthFollows = autoSize_ == TextFieldAutoSize::Horizontal || autoSize_ == TextFieldAutoSize::BothDirections;
    const bool heightFollows = autoSize_ == TextFieldAutoSize::Vertical || autoSize_ == TextFieldAutoSize::BothDirections;

    TextLayoutOptions options;
    options.width = widthFollows ? TextLayoutOptions::kUnbounded : boxWidth_;
    options.height = heightFollows ? TextLayoutOptions::kUnbounded : boxHeight_;
    options.fontSize = fontSize_;
    options.hAlign = hAlign_;
    options.vAlign = vAlign_;
    options.autoScale = autoScale_;
    options.kerning = kerning_;

    // Held next to the layout, whose characters refer to glyphs by pointer, so that unregistering
    // the font does not release it while the layout is in use.
    layoutFont_ = getBitmapFont(fontName_);
    if (layoutFont_) {
        layout_ = layoutFont_->arrangeChars(text_, options);
    } else {
        PlatformLog::warning("TextField: no bitmap font registered as '" + fontName_ + "'");
        // The empty layout is still marked valid below, so the warning is not repeated on every
        // frame. Registering the font later raises the version and brings a new attempt.
        layout_ = TextLayout();
        layout_.fontSize = fontSize_;
    }
    layoutWidth_ = widthFollows ? layout_.textWidth : boxWidth_;
    layoutHeight_ = heightFollows ? layout_.textHeight : boxHeight_;
    layoutValid_ = true;
    layoutRegistryVersion_ = version;
    return layout_;
}

Rectangle TextField::box() const {
    // Called for its effect: it brings layoutWidth_ and layoutHeight_ up to date before they are
    // read.
    layout();
    return {0, 0, layoutWidth_, layoutHeight_};
}

Rectangle TextField::textBounds() const {
    Rectangle bounds;
    bool first = true;
    for (const auto& c : layout().chars) {
        Rectangle r{c.x, c.y, c.glyph->region.width * c.scale, c.glyph->region.height * c.scale};
        // The first glyph replaces the empty rectangle, so the origin is not drawn into the union.
        // With no characters the default rectangle is returned.
        bounds = first ? r : bounds.unionWith(r);
        first = false;
    }
    return bounds;
}

Rectangle TextField::getBounds(const DisplayObject* targetSpace) const {
    // Uses the box rather than the glyphs' extent, so a field with no text still has its area.
    return getTransformationMatrix(targetSpace).transformRect(box());
}

// ---- drawing ---------------------------------------------------------------------------------

void TextField::render(Painter& painter) {
    const auto r = static_cast<std::uint8_t>((color_ >> 16) & 0xff);
    const auto g = static_cast<std::uint8_t>((color_ >> 8) & 0xff);
    const auto b = static_cast<std::uint8_t>(color_ & 0xff);
    for (const auto& c : layout().chars) {
        if (!c.glyph->texture) continue;
        const auto x0 = static_cast<float>(c.x);
        const auto y0 = static_cast<float>(c.y);
        // The far edges come from the glyph's region times its scale: x 30, region width 20 and
        // scale 0.5 give 40.
        const auto x1 = static_cast<float>(c.x + c.glyph->region.width * c.scale);
        const auto y1 = static_cast<float>(c.y + c.glyph->region.height * c.scale);
        // Corners follow drawQuad's order, and 0..1 spans the glyph's whole texture. Alpha is 255
        // because the painter multiplies in the field's alpha from its state.
        const Vertex quad[4] = {
            {x0, y0, 0, 0, r, g, b, 255},
            {x1, y0, 1, 0, r, g, b, 255},
            {x0, y1, 0, 1, r, g, b, 255},
            {x1, y1, 1, 1, r, g, b, 255},
        };
        painter.drawQuad(c.glyph->texture.get(), quad);
    }
}

}  // namespace platform
