#include "game/Common/Popups/utils/BuyPackPanelControl.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "game/Common/Utils/CustomButton.h"

namespace tozzle {

namespace {

double units(double designUnits) { return AppConfig::resourceSize().scaleFactorMultiplier(designUnits); }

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
    _bg = std::make_shared<platform::Image>(SceneTexture::get("pop/slot"));
    addChild(_bg);
    const double w = _bg->width(), h = _bg->height();
    const double gap = units(GAP);

    _picture = std::make_shared<platform::Image>(SceneTexture::get(look.picturePrefix + std::to_string(index + 1)));
    _picture->setPivotY(_picture->height() / 2);
    if (look.pictureCentred) {
        _picture->setPivotX(_picture->width() / 2);
        _picture->setPosition(gap + h / 2, h / 2);
    } else {
        _picture->setPosition(gap, h / 2);
    }
    addChild(_picture);

    _btnBuy = std::make_shared<CustomButton>(SceneTexture::get("pop/btn_buy"));
    _btnBuy->setPivotX(_btnBuy->width() / 2);
    _btnBuy->setPivotY(_btnBuy->height() / 2);
    _btnBuy->setPosition(w - gap - _btnBuy->width() / 2, h / 2);
    const double buttonLeft = w - gap - _btnBuy->width();

    const double labelHeight = h * look.labelHeight;
    const double labelTop = (h - labelHeight) / 2;
    const double amountLeft = std::max(gap + h, gap + _picture->width()) + gap;
    _lbTF0 = label(units(AMOUNT_WIDTH), labelHeight, platform::HAlign::Left);
    _lbTF0->setPosition(amountLeft, labelTop);
    _lbTF1 = label(units(MIDDLE_WIDTH), labelHeight, platform::HAlign::Center);
    _lbTF1->setPosition(amountLeft + units(AMOUNT_WIDTH), labelTop);
    const double priceWidth = units(look.priceWidth);
    _lbTF2 = label(priceWidth, labelHeight, look.priceRightAligned ? platform::HAlign::Right : platform::HAlign::Left);
    if (look.priceRightAligned)
        _lbTF2->setPosition(buttonLeft - gap - priceWidth, labelTop);
    else
        _lbTF2->setPosition(amountLeft + units(AMOUNT_WIDTH) + units(MIDDLE_WIDTH), labelTop);
    addChild(_lbTF0);
    addChild(_lbTF1);
    addChild(_lbTF2);

    if (look.priceIcon) {
        _priceIcon = std::make_shared<platform::Image>(SceneTexture::get("pop/price_gold"));
        _priceIcon->setPivotX(_priceIcon->width());
        _priceIcon->setPivotY(_priceIcon->height() / 2);
        _priceIcon->setPosition(buttonLeft - gap, h / 2);
        addChild(_priceIcon);
    }
    addChild(_btnBuy);
}

}  // namespace tozzle
