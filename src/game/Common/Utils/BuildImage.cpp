#include "game/Common/Utils/BuildImage.h"

#include <algorithm>
#include <numbers>
#include <stdexcept>

#include "game/Common/Resources/ResourceManager.h"
#include "platform/display/ViewModeEvent.h"
#include "platform/runtime/Runtime.h"

namespace tozzle {

namespace {

using platform::BlendMode;

platform::RenderTexturePtr makeEmpty(int w, int h) {
    if (w < 1 || h < 1) throw std::invalid_argument("BuildImage: size below 1");
    auto texture = platform::RenderTexture::create(w, h);
    if (!texture) throw std::runtime_error("BuildImage: no render texture of that size");
    return texture;
}

// One piece with its top-left corner at (x, y), turned clockwise by quarter turns about that
// corner; stretched along its length when `length` is given, its thickness unchanged.
void drawPiece(platform::RenderTexture& target, const platform::TexturePtr& texture, double length, int quarterTurns,
               double x, double y, BlendMode blend) {
    if (!texture) return;  // the look-up has reported it; the frame goes on without it
    platform::Image piece(texture);
    if (length > 0) piece.setScaleX(length / texture->width());
    piece.setRotation(quarterTurns * std::numbers::pi / 2);
    piece.setPosition(x, y);
    target.draw(piece, std::nullopt, 1, blend);
}

}  // namespace

platform::ImagePtr BuildImage::build(int width, int height, const std::string& picture) {
    return std::make_shared<BuildImage>(width, height, picture);
}

BuildImage::BuildImage(int width, int height, std::string picture)
    : Image(buildTexture(width, height, picture)), _w(width), _h(height), _path(std::move(picture)) {
    _texture = std::static_pointer_cast<platform::RenderTexture>(texture());
    addEventListener(platform::ViewModeEvent::VIEWMODE_CHANGE, [this](platform::Event& e) { onViewModeChange(e); });
}

void BuildImage::dispose() {
    Image::dispose();
    _texture->dispose();
}

void BuildImage::onViewModeChange(platform::Event&) {
    auto fresh = buildTexture(_w, _h, _path);
    _texture->dispose();
    _texture = std::move(fresh);
    setTexture(_texture);
    platform::Runtime::instance().trace("Rebuild BG");
}

platform::RenderTexturePtr BuildImage::buildTexture(int w, int h, const std::string& path) {
    auto texture = makeEmpty(w, h);
    auto& assets = ResourceManager::am();
    const double L = std::max(w, h);
    const double W = w, H = h;

    // The picture as a square of side L + 50 about the centre; what overhangs is cut off.
    if (auto picture = assets.getTexture(path)) {
        platform::Image image(picture);
        image.setPivotX(picture->width() / 2);
        image.setPivotY(picture->height() / 2);
        image.setScaleX((L + 50) / picture->width());
        image.setScaleY((L + 50) / picture->height());
        image.setPosition(W / 2, H / 2);
        texture->draw(image, std::nullopt, 1, BlendMode::Normal);
    }

    // The erase passes cut the picture where the pieces lie and the normal passes draw them
    // there; the strip runs along the top to the right, down the right edge, along the
    // bottom to the left and up the left edge, its thickness inside the texture.
    const auto edge = assets.getTexture(FRAME_EDGE);
    const auto cut = assets.getTexture(FRAME_CORNER_CUT);
    const auto corner = assets.getTexture(FRAME_CORNER);
    struct Step {
        const platform::TexturePtr& texture;
        BlendMode blend;
        int quarterTurns;
        double x, y;
    };
    const Step steps[] = {
        {edge, BlendMode::Erase, 0, 0, 0},         {edge, BlendMode::Erase, 1, W, 0},
        {edge, BlendMode::Erase, 2, W, H},         {edge, BlendMode::Erase, 3, 0, H},
        {edge, BlendMode::Normal, 0, 0, 0},        {edge, BlendMode::Normal, 1, W - 1, 0},
        {edge, BlendMode::Normal, 2, W, H - 1},    {edge, BlendMode::Normal, 3, 0, H},
        {cut, BlendMode::Erase, 0, 0, 0},          {cut, BlendMode::Erase, 1, W, 0},
        {cut, BlendMode::Erase, 2, W, H},          {cut, BlendMode::Erase, 3, 0, H},
        {corner, BlendMode::Normal, 0, 0, 0},      {corner, BlendMode::Normal, 1, W - 1, 0},
        {corner, BlendMode::Normal, 2, W - 1, H - 1}, {corner, BlendMode::Normal, 3, 0, H - 1},
    };
    for (const Step& s : steps) {
        const double length = &s.texture == &edge ? L : 0;
        drawPiece(*texture, s.texture, length, s.quarterTurns, s.x, s.y, s.blend);
    }
    return texture;
}

}  // namespace tozzle
