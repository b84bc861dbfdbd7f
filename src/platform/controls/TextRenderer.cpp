/*
 * Builds text fields from a format and makes default ones through a replaceable factory. The
 * setter and createDefault share that factory through one function-local static.
 */
#include "platform/controls/TextRenderer.h"

#include <utility>

namespace platform {

namespace {

// Built on first use, so it is ready even for callers that run during static initialisation.
TextRenderer::Factory& defaultFactory() {
    static TextRenderer::Factory factory;
    return factory;
}

}  // namespace

TextRenderer::TextRenderer(const TextFormat& format, TextureSmoothing smoothing)
    : TextField(0, 0, "", format.fontName, format.size, format.color), smoothing_(smoothing) {
    setHAlign(format.hAlign);
    setVAlign(format.vAlign);
    setAutoSize(TextFieldAutoSize::BothDirections);
}

TextFormat TextRenderer::textFormat() const { return {fontName(), fontSize(), color(), hAlign(), vAlign()}; }

void TextRenderer::setTextFormat(const TextFormat& format) {
    setFontName(format.fontName);
    setFontSize(format.size);
    setColor(format.color);
    setHAlign(format.hAlign);
    setVAlign(format.vAlign);
}

void TextRenderer::setDefaultFactory(Factory factory) { defaultFactory() = std::move(factory); }

// An empty factory and one that returns null both fall through to a plain renderer, so the result
// is never null.
std::shared_ptr<TextRenderer> TextRenderer::createDefault() {
    const Factory& factory = defaultFactory();
    if (factory)
        if (auto renderer = factory()) return renderer;
    return std::make_shared<TextRenderer>();
}

}  // namespace platform
