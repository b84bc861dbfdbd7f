/*
 * Lays out one goal tile in its constructor, with every offset counted from the middle of the
 * plate because all the pictures are pivoted at their centres.
 */
#include "game/Ui/gameplay/gameNotification/notificationLoseGoBlock.h"

#include "game/Ui/gameplay/gameNotification/notification.h"

namespace tozzle {

notificationLoseGoBlock::notificationLoseGoBlock(const std::string& iconName, const std::string& textValue, bool done)
    : mark(done ? "yes" : "no"), text(textValue) {
    bg = notification::centredPicture("go_pannel");
    addChild(bg);
    const double w = bg->width();

    auto checker = notification::centredPicture("go_pannel_checker");
    checker->setPosition(w / 2 + notification::scaled(CHECKER_GAP) + checker->width() / 2, 0);
    addChild(checker);
    auto markImage = notification::centredPicture(mark);
    markImage->setPosition(checker->x(), checker->y());
    addChild(markImage);

    icon = notification::centredPicture(iconName);
    // The icon ends flush with the plate's right edge: on a plate 300 wide, an icon of 80 is
    // centred at 110 and reaches 150.
    icon->setPosition(w / 2 - icon->width() / 2, 0);
    addChild(icon);

    auto label = notification::centredLabel(w, text, FONT_SIZE);
    label->setPosition(icon->width() - w / 2, 0);
    addChild(label);
}

}  // namespace tozzle
