#include "game/Ui/gameplay/gameNotification/notificationLoseGoBlock.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Resources/ResourceManager.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

namespace tozzle {

namespace {

platform::DisplayObjectPtr centred(const std::string& name) {
    platform::DisplayObjectPtr out;
    if (auto t = ResourceManager::am().getTexture(name)) out = std::make_shared<platform::Image>(t);
    else out = std::make_shared<platform::Sprite>();
    out->setPivotX(out->width() / 2);
    out->setPivotY(out->height() / 2);
    return out;
}

}  // namespace

notificationLoseGoBlock::notificationLoseGoBlock(const std::string& iconName, const std::string& textValue, bool done)
    : mark(done ? "yes" : "no"), text(textValue) {
    auto scaled = [](double v) { return AppConfig::resourceSize().scaleFactorMultiplier(v); };
    bg = centred("go_pannel");
    addChild(bg);
    const double w = bg->width();

    auto checker = centred("go_pannel_checker");
    checker->setPosition(w / 2 + scaled(CHECKER_GAP) + checker->width() / 2, 0);
    addChild(checker);
    auto markImage = centred(mark);
    markImage->setPosition(checker->x(), checker->y());
    addChild(markImage);

    icon = centred(iconName);
    icon->setPosition(w / 2 - icon->width() / 2, 0);
    addChild(icon);

    auto label = std::make_shared<platform::TextField>(w, 1, text, "tozzle_font", scaled(FONT_SIZE));
    label->setHAlign(platform::HAlign::Center);
    label->setVAlign(platform::VAlign::Center);
    label->setAutoScale(true);
    label->setAutoSize(platform::TextFieldAutoSize::Vertical);
    label->setPivotX(label->width() / 2);
    label->setPivotY(label->height() / 2);
    label->setPosition(icon->width() - w / 2, 0);
    addChild(label);
}

}  // namespace tozzle
