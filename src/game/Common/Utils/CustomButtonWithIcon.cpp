/*
 * Lays out a background, an icon and a label inside the container inherited from
 * PressScaledButton, which then handles sound and scaling.
 */
#include "game/Common/Utils/CustomButtonWithIcon.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Utils/CustomButton.h"

namespace tozzle {

CustomButtonWithIcon::CustomButtonWithIcon(platform::TexturePtr background, std::string text,
                                           platform::TexturePtr icon, std::optional<SoundEntry> sound)
    : PressScaledButton(sound) {
    const auto& size = AppConfig::resourceSize();
    _Button = std::make_shared<platform::Image>(std::move(background));
    _butIcon = std::make_shared<platform::Image>(std::move(icon));
    // The width starts at 0 and grows with the text, so the label must have its text before its
    // width is read for the layout below.
    _butText = std::make_shared<platform::TextField>(0, _Button->height(), "", CustomButton::FONT_NAME,
                                                     size.scaleFactorMultiplier(CustomButton::FONT_SIZE), 0xffffff);
    _butText->setHAlign(platform::HAlign::Center);
    _butText->setVAlign(platform::VAlign::Center);
    _butText->setAutoSize(platform::TextFieldAutoSize::Horizontal);
    _butText->setTouchable(false);
    _butText->setText(std::move(text));

    const double g = size.scaleFactorMultiplier(GAP);
    const double bgW = _Button->width(), bgH = _Button->height();
    const double iconW = _butIcon->width(), iconH = _butIcon->height();
    // With a background 400 wide, an icon of 60, a label of 200 and a gap of 10, the icon stands
    // at (400 - 270) / 2 = 65 and the label at 135.
    _butIcon->setPosition((bgW - (iconW + _butText->width() + g)) / 2, (bgH - iconH) / 2);
    _butText->setPosition(_butIcon->x() + iconW + g, 0);

    _butContayner->addChild(_Button);
    _butContayner->addChild(_butIcon);
    _butContayner->addChild(_butText);
    finishContainer();
}

}  // namespace tozzle
