#pragma once
// The base of the in-level notices: kept at the stage's centre, opened by growing
// vertically from nothing and closed by shrinking back, both on the board's clock, so that
// disposing the board drops a notice's open or close with its callback.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/Tween.h"

namespace tozzle {

class Grid;

class notification : public platform::Sprite {
public:
    static constexpr double SHOW_TIME = 0.5;
    static constexpr double HIDE_TIME = 0.3;

    notification();

    void updateView(platform::Event& event);
    void showNotification(std::function<void()> showCallback = {}, double scaleY = 1);
    void hideNotification(std::function<void()> showCallback = {});
    static int minW();
    // Copies of the picture a banner strip needs to span the longer stage side and more.
    static int partsNeed(const std::string& textureName);
    static std::shared_ptr<Grid> grid();
    // The root's notices layer above the running board, none when the board is not under
    // the root. Found from the board, so asking never makes a root.
    static platform::SpritePtr layer();

    // The parts the notices, their goal tiles and balloons are built of.
    // The picture with its pivot at its centre; an empty sprite when the art lacks it.
    static platform::DisplayObjectPtr centredPicture(const std::string& textureName);
    // A text in the game's font at `fontSize` design units, centred both ways in a box
    // `width` wide, shrinking to fit, growing as `autoSize` says; its pivot at its centre.
    static std::shared_ptr<platform::TextField> centredLabel(
        double width, const std::string& text, double fontSize,
        platform::TextFieldAutoSize autoSize = platform::TextFieldAutoSize::Vertical);
    // Design units in stage units.
    static double scaled(double designUnits);

protected:
    // A banner strip of the picture: neighbours overlap by 2 units.
    static platform::SpritePtr bannerStrip(const std::string& textureName);

    std::shared_ptr<platform::Tween> _tw;
};

}  // namespace tozzle
