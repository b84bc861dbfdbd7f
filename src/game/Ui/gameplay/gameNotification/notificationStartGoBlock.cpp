#include "game/Ui/gameplay/gameNotification/notificationStartGoBlock.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Resources/ResourceManager.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

namespace tozzle {

namespace {

platform::DisplayObjectPtr picture(const std::string& name) {
    if (auto t = ResourceManager::am().getTexture(name)) return std::make_shared<platform::Image>(t);
    return std::make_shared<platform::Sprite>();
}

}  // namespace

notificationStartGoBlock::notificationStartGoBlock(const std::string& icon, const std::string& text) {
    bg = picture("go_pannel_start");
    addChild(bg);
    const double w = bg->width(), h = bg->height();

    auto iconImage = picture(icon);
    iconImage->setPivotX(iconImage->width() / 2);
    iconImage->setPivotY(iconImage->height() / 2);
    iconImage->setPosition(w / 2, iconImage->height() / 2);
    addChild(iconImage);

    auto label = std::make_shared<platform::TextField>(w, 1, text, "tozzle_font",
                                                       AppConfig::resourceSize().scaleFactorMultiplier(FONT_SIZE));
    label->setHAlign(platform::HAlign::Center);
    label->setVAlign(platform::VAlign::Center);
    label->setAutoScale(true);
    label->setAutoSize(platform::TextFieldAutoSize::Vertical);
    label->setPivotX(label->width() / 2);
    label->setPivotY(label->height() / 2);
    label->setPosition(w / 2, h - 2 * label->height());
    addChild(label);
}

}  // namespace tozzle
