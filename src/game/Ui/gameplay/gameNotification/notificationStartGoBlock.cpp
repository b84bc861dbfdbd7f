/*
 * Builds one goal tile by stacking panel, icon and label, placing the last two from the panel's
 * measured size.
 */
#include "game/Ui/gameplay/gameNotification/notificationStartGoBlock.h"

#include "game/Common/Resources/ResourceManager.h"
#include "game/Ui/gameplay/gameNotification/notification.h"
#include "platform/display/Image.h"

namespace tozzle {

namespace {

platform::DisplayObjectPtr picture(const std::string& name) {
    // A missing texture gives an empty sprite, so callers can add and measure the result without a
    // null check.
    if (auto t = ResourceManager::am().getTexture(name)) return std::make_shared<platform::Image>(t);
    return std::make_shared<platform::Sprite>();
}

}  // namespace

notificationStartGoBlock::notificationStartGoBlock(const std::string& icon, const std::string& text) {
    bg = picture("go_pannel_start");
    addChild(bg);
    const double w = bg->width(), h = bg->height();

    auto iconImage = notification::centredPicture(icon);
    iconImage->setPosition(w / 2, iconImage->height() / 2);
    addChild(iconImage);

    auto label = notification::centredLabel(w, text, FONT_SIZE);
    // The label's centre lies two label heights above the panel's bottom: 220 for a panel of 300
    // and a label of 40.
    label->setPosition(w / 2, h - 2 * label->height());
    addChild(label);
}

}  // namespace tozzle
