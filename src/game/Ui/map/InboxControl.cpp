/*
 * Draws the inbox button with a count badge over it; setMsgCount shows, hides and fills the badge.
 */
#include "game/Ui/map/InboxControl.h"

#include <algorithm>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Popups/DialogText.h"
#include "game/Common/Preloader/SceneTexture.h"

namespace tozzle {

namespace {
int units(double designUnits) { return AppConfig::resourceSize().scaleFactorMultiplier(designUnits); }
}  // namespace

InboxControl::InboxControl() {
    _button = std::make_shared<platform::Image>(SceneTexture::get("mp/inbox/btn_inbox"));
    addChild(_button);
    _badge = std::make_shared<platform::Image>(SceneTexture::get("mp/inbox/message"));
    _badge->setPosition(units(182), units(156));
    addChild(_badge);
    // The field takes 80% of the badge's width. It starts empty with the badge visible, so the
    // owner should set a count before showing the button.
    _badgeText = DialogText::plain("", FONT_SIZE, _badge->width() * 0.8, _badge->height());
    _badgeText->setPosition(_badge->x() + units(20), _badge->y() + units(6));
    addChild(_badgeText);
}

void InboxControl::setMsgCount(int count) {
    const bool shown = count > 0;
    _badge->setVisible(shown);
    _badgeText->setVisible(shown);
    // 150 is written as 99; for 0 or -3 the old text stays in the hidden field.
    if (shown) _badgeText->setText(std::to_string(std::min(count, MAX_SHOWN)));
}

}  // namespace tozzle
