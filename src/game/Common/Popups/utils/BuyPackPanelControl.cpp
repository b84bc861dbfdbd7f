/*
 * Builds one shop row in a single pass of the constructor: a running x starts at the left end, the
 * parts are placed at it from left to right and push it on, and its final value becomes the row's
 * width. The labels start empty, so their texts are filled in later through the accessors.
 * Subclasses vary the row through the index and Look alone.
 */
#include "game/Common/Popups/utils/BuyPackPanelControl.h"
#include "game/Common/Popups/utils/PopupPlacing.h"

#include <algorithm>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "game/Common/Utils/CustomButton.h"

namespace tozzle {

namespace {

using popup::units;

std::shared_ptr<platform::TextField> label(double width, double height, platform::HAlign align) {
    auto field = std::make_shared<platform::TextField>(width, height, "", CustomButton::FONT_NAME, units(BuyPackPanelControl::FONT_SIZE));
    field->setHAlign(align);
    field->setVAlign(platform::VAlign::Center);
    field->setAutoScale(true);
    field->setTouchable(false);
    return field;
}

}  // namespace

BuyPackPanelControl::BuyPackPanelControl(int index, const Look& look) : _index(index) {
    // The columns stand side by side from the left end; the row is as wide as they are and
    // its slot background is stretched under them.
    const double gap = units(GAP);
    _bg = std::make_shared<platform::Image>(SceneTexture::get("pop/slot"));
    // The index counts from 0 but pictures from 1: index 0 with "pop/coins/" loads "pop/coins/1".
    _picture = std::make_shared<platform::Image>(SceneTexture::get(look.picturePrefix + std::to_string(index + 1)));
    _btnBuy = std::make_shared<CustomButton>(SceneTexture::get("pop/btn_buy"));
    // The tallest part sets the row's height, measured before the background is stretched.
    const double h = std::max({_bg->height(), _picture->height(), _btnBuy->height()});

    double x = gap;
    _picture->setPivotY(_picture->height() / 2);
    if (look.pictureCentred) _picture->setPivotX(_picture->width() / 2);
    // Both cases cover the same span: with gap 20 and width 100, a centred picture stands at 70, a
    // left-aligned one at 20, and both reach 120.
    _picture->setPosition(look.pictureCentred ? x + _picture->width() / 2 : x, h / 2);
    x += _picture->width() + gap;

    // With h = 200 and a share of 0.6 the labels are 120 high and start at 40.
    const double labelHeight = h * look.labelHeight;
    const double labelTop = (h - labelHeight) / 2;
    auto column = [&](std::shared_ptr<platform::TextField>& field, double width, platform::HAlign align) {
        field = label(units(width), labelHeight, align);
        field->setPosition(x, labelTop);
        x += units(width);
    };
    column(_lbTF0, AMOUNT_WIDTH, platform::HAlign::Left);
    column(_lbTF1, MIDDLE_WIDTH, platform::HAlign::Center);
    column(_lbTF2, look.priceWidth, look.priceRightAligned ? platform::HAlign::Right : platform::HAlign::Left);
    x += gap / 2;
    if (look.priceIcon) {
        _priceIcon = std::make_shared<platform::Image>(SceneTexture::get("pop/price_gold"));
        _priceIcon->setPivotY(_priceIcon->height() / 2);
        _priceIcon->setPosition(x, h / 2);
        x += _priceIcon->width() + gap / 2;
    }
    _btnBuy->setPivotX(_btnBuy->width() / 2);
    _btnBuy->setPivotY(_btnBuy->height() / 2);
    _btnBuy->setPosition(x + _btnBuy->width() / 2, h / 2);
    x += _btnBuy->width() + gap;

    // Only now is the full width known; the background is added first so that it lies under the
    // rest.
    _bg->setWidth(x);
    _bg->setHeight(h);
    addChild(_bg);
    addChild(_picture);
    addChild(_lbTF0);
    addChild(_lbTF1);
    addChild(_lbTF2);
    if (_priceIcon) addChild(_priceIcon);
    addChild(_btnBuy);
}

}  // namespace tozzle
