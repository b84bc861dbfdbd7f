/*
 * Builds the panel's children once, background first and text over it, converting design units to
 * the current resource size.
 */
#include "game/Common/Tutorials/PannelControl.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Resources/ResourceManager.h"
#include "platform/display/Image.h"

namespace tozzle {

PannelControl::PannelControl(const std::string& text) {
    auto scaled = [](double v) { return AppConfig::resourceSize().scaleFactorMultiplier(v); };
    // Without the texture only the background is left out; the text is still added.
    if (auto texture = ResourceManager::am().getTexture("gm/tutorial/pannel")) addChild(std::make_shared<platform::Image>(texture));
    _lbTF = std::make_shared<platform::TextField>(scaled(TEXT_W), scaled(TEXT_H), text, "tozzle_font", scaled(FONT_SIZE));
    _lbTF->setHAlign(platform::HAlign::Center);
    _lbTF->setVAlign(platform::VAlign::Center);
    _lbTF->setAutoScale(true);
    _lbTF->setPosition(scaled(TEXT_X), scaled(TEXT_Y));
    addChild(_lbTF);
}

}  // namespace tozzle
