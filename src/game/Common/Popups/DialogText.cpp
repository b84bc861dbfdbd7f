/*
 * Makes the untouchable, centred text boxes of the dialogs; make() looks the text up by its key
 * and leaves the rest to plain().
 */
#include "game/Common/Popups/DialogText.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Utils/CustomButton.h"
#include "game/Services/Locale.h"

namespace tozzle {

std::shared_ptr<platform::TextField> DialogText::make(const std::string& key, double fontSize, double width, double height) {
    return plain(Locale::getText(key), fontSize, width, height);
}

std::shared_ptr<platform::TextField> DialogText::plain(const std::string& text, double fontSize, double width, double height) {
    // Only the font size is converted from design units; callers pass width and height already
    // converted.
    auto field = std::make_shared<platform::TextField>(width, height, text, CustomButton::FONT_NAME,
                                                       AppConfig::resourceSize().scaleFactorMultiplier(fontSize));
    field->setHAlign(platform::HAlign::Center);
    field->setVAlign(platform::VAlign::Center);
    field->setAutoScale(true);
    // A box can be larger than its text, so it must not take touches meant for what lies below.
    field->setTouchable(false);
    return field;
}

}  // namespace tozzle
