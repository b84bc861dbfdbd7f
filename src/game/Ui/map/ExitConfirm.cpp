/*
 * Lays out the quit confirmation as a column and passes its two answers to the side bar, which
 * does the closing and removal. The column is built around x 0, then its pivot is centred and it
 * is placed in the bar's coordinates.
 */
#include "game/Ui/map/ExitConfirm.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Popups/DialogText.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "game/Services/Locale.h"
#include "game/Ui/map/SideBarControl.h"
#include "platform/display/TouchEvent.h"

namespace tozzle {

namespace {
int units(double designUnits) { return AppConfig::resourceSize().scaleFactorMultiplier(designUnits); }
}  // namespace

ExitConfirm::ExitConfirm(SideBarControl& bar, double openWidth) : _bar(bar), _openWidth(openWidth) {
    const double width = openWidth - units(50);
    _title = DialogText::make("sideBar/confirm_exit_level_title", TITLE_FONT_SIZE, width, units(TITLE_FONT_SIZE));
    // The title grows downwards with its text, and the rows below are placed from its height, so
    // this must come before they are laid out.
    _title->setAutoSize(platform::TextFieldAutoSize::Vertical);
    _title->setX(-width / 2);
    addChild(_title);

    _icon = std::make_shared<platform::Image>(SceneTexture::get("pop/side_bar/brokenLightning_ico"));
    _icon->setTouchable(false);
    _icon->setPivotX(_icon->width() / 2);
    _icon->setY(_title->height() + units(100));
    addChild(_icon);

    auto button = [this](const char* texture, const char* key, double y) {
        auto b = std::make_shared<CustomButton>(SceneTexture::get(texture), Locale::getText(key));
        b->setPivotX(b->width() / 2);
        b->setY(y);
        addChild(b);
        return b;
    };
    // Each row starts from the one above. At a scale factor of 1, a title of 120 and an icon of
    // 200 put the icon at 220 and Exit at 570.
    _btnExit = button("pop/btn_0", "sideBar/confirm_exit_level_but", _icon->y() + _icon->height() + units(150));
    _btnCancel = button("pop/btn_1", "sideBar/cancel_exit_level_but", _btnExit->y() + _btnExit->height() + units(26));

    addEventListener(platform::TouchEvent::TOUCH,
                     [this](platform::Event& e) { onTouch(static_cast<platform::TouchEvent&>(e)); });
    updatePosition();
}

void ExitConfirm::updatePosition() {
    alignPivot();
    // The open panel spans -_openWidth to 0 in the bar's own coordinates, with y 0 at its middle.
    setPosition(-_openWidth / 2, 0);
}

void ExitConfirm::onTouch(platform::TouchEvent& event) {
    // Both handlers make the bar give up this object, so nothing here may use it after they
    // return.
    if (event.getTouch(_btnExit.get(), platform::TouchPhase::Ended)) _bar.onExitConfirmed();
    else if (event.getTouch(_btnCancel.get(), platform::TouchPhase::Ended)) _bar.onExitCancelled();
}

}  // namespace tozzle
