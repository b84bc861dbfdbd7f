#pragma once
// A box of text drawn in a registered bitmap font: one glyph quad per visible character, all
// from the font's page texture, so the painter batches them into one draw call.
//
// The box is the object's bounds and its touch area. The text wraps at the box width and is
// aligned in the box; autoScale shrinks the font until the text fits; autoSize lets the box
// follow the text instead. The layout is computed when it is first needed after a change.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/BitmapFont.h"
#include "platform/display/DisplayObject.h"

namespace platform {

enum class TextFieldAutoSize {
    None,            // the box stays as set
    Horizontal,      // the width follows the text, which stays on one line (but for "\n")
    Vertical,        // the height follows the wrapped text
    BothDirections,  // width and height follow the unwrapped text
};

class TextField : public DisplayObject {
public:
    // `fontSize` is in this object's units; the glyphs are drawn at fontSize / font size.
    // White `color` shows the font's pixels as they are.
    TextField(double width, double height, std::string text, std::string fontName, double fontSize,
              std::uint32_t color = 0xffffff);

    // ---- fonts by name -----------------------------------------------------------------------
    // Registers a font under `name` (empty: the font's own name), replacing one of that name;
    // text fields that use the name pick up the new font.
    static void registerBitmapFont(BitmapFontPtr font, const std::string& name = "");
    static void unregisterBitmapFont(const std::string& name);
    static BitmapFontPtr getBitmapFont(const std::string& name);  // nullptr when unknown

    // ---- content and format ------------------------------------------------------------------
    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::string& fontName() const { return fontName_; }
    void setFontName(std::string name);
    double fontSize() const { return fontSize_; }
    void setFontSize(double size);
    std::uint32_t color() const { return color_; }       // 0xRRGGBB tint
    void setColor(std::uint32_t color) { DrawRevision::assign(color_, color); }
    HAlign hAlign() const { return hAlign_; }
    void setHAlign(HAlign align);
    VAlign vAlign() const { return vAlign_; }
    void setVAlign(VAlign align);
    bool kerning() const { return kerning_; }
    void setKerning(bool kerning);
    bool autoScale() const { return autoScale_; }
    void setAutoScale(bool autoScale);
    TextFieldAutoSize autoSize() const { return autoSize_; }
    void setAutoSize(TextFieldAutoSize autoSize);

    // ---- box ---------------------------------------------------------------------------------
    // These set the box (they do not scale the object as DisplayObject's do): afterwards
    // width() and height() in the parent's space return the value given. With autoSize, the
    // side that follows the text ignores what is set here.
    void setWidth(double width) override;
    void setHeight(double height) override;

    // The laid-out glyphs' bounds in local space (empty, at the origin, with no visible glyph).
    Rectangle textBounds() const;
    // The placed glyphs in local space, and the size they are drawn at (after autoScale).
    const TextLayout& layout() const;

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(Painter& painter) override;

private:
    Rectangle box() const;
    void invalidate() {
        layoutValid_ = false;
        DrawRevision::bump();
    }

    std::string text_, fontName_;
    double fontSize_;
    std::uint32_t color_;
    double boxWidth_, boxHeight_;
    HAlign hAlign_ = HAlign::Center;
    VAlign vAlign_ = VAlign::Center;
    bool kerning_ = true;
    bool autoScale_ = false;
    TextFieldAutoSize autoSize_ = TextFieldAutoSize::None;

    // The layout and the font it points into, valid while nothing changed and the registry
    // has not changed since.
    mutable bool layoutValid_ = false;
    mutable std::uint64_t layoutRegistryVersion_ = 0;
    mutable BitmapFontPtr layoutFont_;
    mutable TextLayout layout_;
    mutable double layoutWidth_ = 0, layoutHeight_ = 0;  // the box after autoSize
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace platform
