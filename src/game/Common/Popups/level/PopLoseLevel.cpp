/*
 * Shows the lost level's text, its booster row and a button for another try, with the level taken
 * from the scene flow instead of the popup's data. init creates the parts and updateView positions
 * them before the base fits the content, then adds the leaderboard. Trying again closes the popup
 * first and then starts the same level.
 */
#include "game/Common/Popups/level/PopLoseLevel.h"

#include "game/ActionsFlow.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "game/Services/Locale.h"
#include "game/Services/SoundService.h"
#include "game/Services/kontagent/KontagentModuleBase.h"
#include "platform/display/TouchEvent.h"

namespace tozzle {

// Set in the constructor, so the backdrop's path is known before init runs.
PopLoseLevel::PopLoseLevel() { _popBgPath = BACKDROP; }

bool PopLoseLevel::init(std::any data) {
    initLevelPopup(std::move(data));
    _openSound = SoundService::SND_LOOSE;
    _levelId = ActionsFlow::getInstance().touchLevel();
    const auto level = levelElement(_levelId);
    initLeaderBoard();

    _title = addTitle("pop_LoseLevel/title");
    _icon = std::make_shared<platform::Image>(SceneTexture::get("pop/lightning_lose_level_ico"));
    // The pivot is the texture's centre, so updateView can place the icon by its middle.
    _icon->setPivotX(_icon->texture()->width() / 2);
    _icon->setPivotY(_icon->texture()->height() / 2);
    _icon->setTouchable(false);
    content()->addChild(_icon);
    _loseText = addText(Locale::getText("pop_LoseLevel/lb_lose"), TEXT_FONT_SIZE, CONTENT_WIDTH * 0.8, 120);
    _btnTry = std::make_shared<CustomButton>(SceneTexture::get("pop/btn_0"), Locale::getText("pop_LoseLevel/but_try"));
    _btnTry->setPivotX(_btnTry->width() / 2);
    _btnTry->setPivotY(_btnTry->height() / 2);
    content()->addChild(_btnTry);

    _boosters = std::make_unique<BoostersRow>(content(), BoostersRow::LOSE_LEVEL_Y, LOCATION);
    _boosters->initBoosters(level->child("level") ? boosterIds(*level) : std::vector<std::string>{});

    listenTo(*content(), platform::TouchEvent::TOUCH,
             [this](platform::Event& e) { onTouch(static_cast<platform::TouchEvent&>(e)); });
    return true;
}

void PopLoseLevel::updateView(platform::Event& event) {
    takeOutLeaderBoard();
    setContentBox(event, CONTENT_HEIGHT, PORTRAIT_MOVE_Y);
    const double middle = du(CONTENT_HEIGHT) / 2, centreX = du(CONTENT_WIDTH) / 2;
    _title->setPosition(centreX - _title->width() / 2, 0);
    _icon->setPosition(centreX, middle - du(ICON_ABOVE_MIDDLE));
    _loseText->setPosition(centreX - _loseText->width() / 2, middle + du(TEXT_BELOW_MIDDLE));
    // The button's centre lies a full button height below the content box, so its upper edge is
    // half a button height under the box.
    _btnTry->setPosition(centreX, du(CONTENT_HEIGHT) + _btnTry->height());
    PopBaseClass::updateView(event);
    placeLeaderBoard(event);
}

void PopLoseLevel::onTouch(platform::TouchEvent& event) {
    if (event.currentTarget() == _btnClose.get()) {
        PopBaseClass::onTouch(event);
        return;
    }
    if (event.getTouch(_btnTry.get(), platform::TouchPhase::Ended)) {
        // Copied before closing, while keep holds the popup alive through the call into the scene
        // flow.
        const int level = _levelId;
        auto keep = shared_from_this();
        closePopup(true);
        ActionsFlow::getInstance().createGamePlay(level, KontagentModuleBase::ST2_TRY_AGAIN);
        return;
    }
    _boosters->onTouch(event);
}

}  // namespace tozzle
