/*
 * Assembles the button's background and label inside the container inherited from
 * PressScaledButton, which then handles sound and scaling.
 */
#include "game/Common/Utils/CustomButtonForFacebook.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/Common/Utils/CustomButton.h"

namespace tozzle {

CustomButtonForFacebook::CustomButtonForFacebook(std::string text, std::optional<SoundEntry> sound)
    : PressScaledButton(sound) {
    const auto& size = AppConfig::resourceSize();
    _Button = std::make_shared<platform::Image>(ResourceManager::am().getTexture(BACKGROUND));
    const double bgW = _Button->width(), bgH = _Button->height();
    _butText = std::make_shared<platform::TextField>(bgW - size.scaleFactorMultiplier(LABEL_MARGINS), bgH,
                                                     std::move(text), CustomButton::FONT_NAME,
                                                     size.scaleFactorMultiplier(CustomButton::FONT_SIZE), 0xffffff);
    _butText->setHAlign(platform::HAlign::Center);
    _butText->setVAlign(platform::VAlign::Center);
    _butText->setAutoScale(true);
    // The label takes no touches itself, so they fall to the background image under it.
    _butText->setTouchable(false);
    _butText->setPosition(size.scaleFactorMultiplier(LABEL_LEFT), 0);

    _butContayner->addChild(_Button);
    _butContayner->addChild(_butText);
    // Must follow the last addChild, because it measures the container to find the centre; a child
    // added later would leave the pivot off centre.
    finishContainer();
}

}  // namespace tozzle
