#pragma once
// The text of the kit's controls: a bitmap-font text field with a format (font name, size,
// colour, alignment) and a smoothing setting. A control that is not handed a renderer of its
// own asks the process-wide default factory for one; the game sets that factory once, at
// start, so every label in the kit shares the game's font without each screen naming it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/display/TextField.h"

namespace platform {

// How glyph pictures are filtered when scaled. The headless and SDL renderers filter as they
// do for every texture; the setting is kept for the code that chooses it.
enum class TextureSmoothing { None, Bilinear };

struct TextFormat {
    std::string fontName;            // a font registered with TextField::registerBitmapFont
    double size = 12;                // in the renderer's own units
    std::uint32_t color = 0xffffff;  // 0xRRGGBB tint; white shows the font as drawn
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Center;
};

class TextRenderer : public TextField {
public:
    using Factory = std::function<std::shared_ptr<TextRenderer>()>;

    // A renderer whose box follows its text until someone sets the box (see TextField).
    explicit TextRenderer(const TextFormat& format = {}, TextureSmoothing smoothing = TextureSmoothing::Bilinear);

    TextFormat textFormat() const;
    void setTextFormat(const TextFormat& format);
    TextureSmoothing smoothing() const { return smoothing_; }
    void setSmoothing(TextureSmoothing smoothing) { DrawRevision::assign(smoothing_, smoothing); }

    // ---- the default renderer ----------------------------------------------------------------
    // Replaces the process-wide factory; an empty one brings back the kit's own default, a
    // renderer with TextFormat{} (no font: it draws nothing until a font name is set).
    static void setDefaultFactory(Factory factory);
    // A new renderer from the current default factory.
    static std::shared_ptr<TextRenderer> createDefault();

private:
    TextureSmoothing smoothing_;
};

using TextRendererPtr = std::shared_ptr<TextRenderer>;

}  // namespace platform
