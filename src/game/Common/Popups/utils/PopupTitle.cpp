/*
 * Makes a popup's title field once, then lifts it out of the popup and returns it around a layout.
 * The field has no usable width until putBack, which reads the cloud, the content's scale and the
 * backdrop and so must run after these are laid out.
 */
#include "game/Common/Popups/utils/PopupTitle.h"
#include "game/Common/Popups/utils/PopupPlacing.h"

#include <algorithm>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Popups/PopBaseClass.h"
#include "game/Common/Utils/CustomButton.h"
#include "game/Services/Locale.h"

namespace tozzle {

namespace {
using popup::units;
}  // namespace

std::shared_ptr<platform::TextField> PopupTitle::make(const std::string& key) {
    auto title = std::make_shared<platform::TextField>(1, units(FONT_SIZE) * 1.2, Locale::getText(key),
                                                       CustomButton::FONT_NAME, units(FONT_SIZE));
    title->setHAlign(platform::HAlign::Center);
    title->setVAlign(platform::VAlign::Center);
    title->setAutoScale(true);
    title->setTouchable(false);
    return title;
}

void PopupTitle::takeOut(PopBaseClass& popup, platform::TextField& title) {
    // A title that is not in this popup is left alone, so a call before the first putBack does
    // nothing.
    if (title.parent() == &popup) popup.removeChild(&title);
}

void PopupTitle::putBack(PopBaseClass& popup, const std::shared_ptr<platform::TextField>& title) {
    const double width = (AppConfig::stageWidth() - 2 * popup.rightCloud()->width()) * popup.content()->scaleX();
    // Wide clouds can make the difference zero or negative; the width then stays at 1.
    title->setWidth(std::max(1.0, width));
    title->setPosition(popup.bg()->x() - title->width() / 2, units(TOP));
    popup.addChildAt(title, 1);
}

}  // namespace tozzle
