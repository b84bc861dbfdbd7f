/*
 * Builds the popup's content once in init and places it at every layout in updateView. The goal is
 * chosen from the level element by a fixed priority and becomes a strip and a band, both kept
 * apart from the content until the base has fitted it. The first layout also starts the star drop
 * on the popup's own clock, since the drop needs the stars' final places. Touches on the content
 * reach onTouch, which starts the level, and pass on to the booster row when they don't end on
 * Play.
 */
#include "game/Common/Popups/level/PopEnterLevel.h"

#include "game/ActionsFlow.h"
#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Popups/DialogText.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "game/GamePlay/GridData.h"
#include "game/Services/DataService.h"
#include "game/Services/Locale.h"
#include "game/Services/kontagent/KontagentModuleBase.h"
#include "game/profiles/LevelProgress.h"
#include "game/profiles/UserProfile.h"
#include "game/profiles/UserProgress.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

namespace tozzle {

bool PopEnterLevel::init(std::any data) {
    // Any other payload leaves _data at its defaults. A missing level then counts as 1, and "from"
    // has to be filled here because onTouch dereferences it without a check.
    if (const auto* given = std::any_cast<EnterLevelData>(&data)) _data = *given;
    if (!_data.from) _data.from = KontagentModuleBase::ST2_MAP;
    initLevelPopup(_data);
    _levelId = _data.level.value_or(1);
    auto profile = DataService::refProfile();
    if (profile && profile->progress()) _levelData = profile->progress()->getLevelProgress(_levelId);
    initLeaderBoard();

    _title = addTitle("pop_EnterLevel/title");
    _goalCaption = addText(Locale::getText("pop_EnterLevel/lb_goal"), TEXT_FONT_SIZE, CONTENT_WIDTH * 0.8, 110);
    _btnPlay = std::make_shared<CustomButton>(SceneTexture::get("pop/btn_0"), Locale::getText("pop_EnterLevel/but_play"));
    _btnPlay->setPivotX(_btnPlay->width() / 2);
    _btnPlay->setPivotY(_btnPlay->height() / 2);
    content()->addChild(_btnPlay);

    const auto level = levelElement(_levelId);
    // Without a level element these defaults stand, so the panel shows kind 0 with a count of 1.
    int kind = 0, count = 1;
    if (auto element = level->child("level")) {
        GridData goals;
        goals.init(element);
        // The first goal above zero wins and the rest are not shown: a level with 2 trees to water
        // and 5 keys to break gives kind 4 and count 2. The kind also picks the picture and the
        // caption text by its digit.
        if (goals.goalWateringTrees() > 0) {
            kind = 4, count = goals.goalWateringTrees();
        } else if (goals.goalBreakKeys() > 0) {
            kind = 3, count = goals.goalBreakKeys();
        } else if (goals.goalBreakGrass() > 0) {
            kind = 2, count = goals.goalBreakGrass();
        } else if (goals.goalBreakWall() > 0) {
            kind = 1, count = goals.goalBreakWall();
        } else if (goals.moves() > GridData::ENDLESS_MOVES) {
            count = 3;  // an endless level's points goal is its third star
        }
        goals.dispose();
    }
    initGoalPanel(kind, count);

    _boosters = std::make_unique<BoostersRow>(content(), BoostersRow::ENTER_LEVEL_Y, LOCATION);
    // A level that isn't found gives an empty document, so the row is set up with no boosters
    // rather than read from a null element.
    _boosters->initBoosters(level->child("level") ? boosterIds(*level) : std::vector<std::string>{});
    initStart();

    listenTo(*content(), platform::TouchEvent::TOUCH,
             [this](platform::Event& e) { onTouch(static_cast<platform::TouchEvent&>(e)); });
    return true;
}

// Creates the strip and the band without a parent; updateView puts them on display at each layout.
void PopEnterLevel::initGoalPanel(int kind, int count) {
    _goalKind = kind;
    _goalCount = count;
    const std::string digit = std::to_string(kind);
    _goalStrip = std::make_shared<platform::Sprite>();
    _goalStrip->setTouchable(false);
    auto picture = std::make_shared<platform::Image>(SceneTexture::get("pop/goal/g" + digit));
    auto number = DialogText::plain(std::to_string(count), TEXT_FONT_SIZE, du(200), du(100));
    // Narrowed from the 200 unit box to the drawn text, so that the gap to the caption is the same
    // for one digit as for four. The caption below is cut the same way.
    number->setWidth(number->textBounds().width);
    auto caption = DialogText::make("pop_EnterLevel/lb_panelGoal_" + digit, TEXT_FONT_SIZE, du(520), du(100));
    caption->setWidth(caption->textBounds().width);
    double x = 0;
    for (const platform::DisplayObjectPtr& part : std::vector<platform::DisplayObjectPtr>{picture, number, caption}) {
        // Each part is raised by half its height, so parts of different heights share one middle
        // line. With widths of 100 and 60 and a gap of 20, the parts start at x 0, 120 and 200.
        part->setPosition(x, -part->height() / 2);
        x += part->width() + du(GOAL_GAP);
        _goalStrip->addChild(part);
    }
    _goalStrip->alignPivot();
    _goalBand = std::make_shared<platform::Image>(SceneTexture::get("pop/goal_bg"));
    _goalBand->setTouchable(false);
}

void PopEnterLevel::updateView(platform::Event& event) {
    // The leaderboard, band and strip leave the display list first, so that a second layout
    // measures the same content as the first one.
    takeOutLeaderBoard();
    _goalBand->removeFromParent();
    _goalStrip->removeFromParent();

    setContentBox(event, CONTENT_HEIGHT, PORTRAIT_MOVE_Y);
    _title->setPosition((du(CONTENT_WIDTH) - _title->width()) / 2, 0);
    _goalCaption->setPosition((du(CONTENT_WIDTH) - _goalCaption->width()) / 2, du(GOAL_CAPTION_Y) - _goalCaption->height() / 2);
    _btnPlay->setPosition(du(CONTENT_WIDTH) / 2, du(CONTENT_HEIGHT));
    // The base fits and places the content here, so all that counts towards its size must be
    // positioned before, and all that depends on its final position or scale comes after.
    PopBaseClass::updateView(event);
    placeLeaderBoard(event);

    // The strip at the content's centre, its band under it on the popup, above the backdrop.
    _goalStrip->setPosition(content()->pivotX(), content()->pivotY());
    content()->addChild(_goalStrip);
    placeBand(_goalBand, event, content()->y());
    putAt(_goalBand, getChildIndex(bg().get()) + 1);
    playStarAnim();
}

// Drops each star with its shadow from above the stage, then grows a lit picture over those that
// were earned. It runs after the layout because the start height is computed through the content's
// final position and scale.
void PopEnterLevel::playStarAnim() {
    // updateView calls this at every layout, but the flag lets the drop run only once; later
    // layouts leave the stars alone.
    if (!_starAnim) return;
    _starAnim = false;
    const int lit = litStars();
    for (int i = 0; i < int(_stars.size()); ++i) {
        auto star = _stars[i];
        auto shadow = _starShadows[i];
        star->setTexture(SceneTexture::get("pop/star_off"));
        // Read before the star is moved up, as it is the height the tween has to return to.
        const double restY = star->y();
        // One star height above the stage's top edge, in the content's space.
        const double above = content()->globalToLocal({0, -star->height() * content()->scaleY()}).y;
        star->setY(above);
        shadow->setY(above);
        std::weak_ptr<platform::Image> weakStar = star, weakShadow = shadow;
        auto drop = _clock->tween(star, STAR_DROP_TIME, &platform::Transitions::easeInOutBack);
        // The stars start 0, 0.2 and 0.4 seconds after the call, so the last one lands after 1.1
        // seconds.
        drop->animate(platform::Tween::Property::Y, restY).setDelay(STAR_DROP_STEP * i);
        // The shadow has no tween of its own and copies the star's position at each update. Weak
        // pointers keep the callback from holding either image alive.
        drop->setOnUpdate([weakStar, weakShadow] {
            auto s = weakStar.lock();
            if (auto sh = weakShadow.lock(); s && sh) sh->setPosition(s->x(), s->y());
        });
        // With 2 stars lit, indexes 0 and 1 go on to the lit picture and index 2 stays dark where
        // it lands.
        if (i + 1 > lit) continue;
        const double restScale = STAR_PLACES[i].scale;
        drop->setOnComplete([this, weakStar, restScale, clock = std::weak_ptr<platform::Juggler>(_clock)] {
            auto s = weakStar.lock();
            auto running = clock.lock();
            // The callback holds a plain this, so the star and the clock are checked before
            // isDisposed() and content() are used.
            if (!s || !running || isDisposed()) return;
            auto on = std::make_shared<platform::Image>(SceneTexture::get("pop/star_on"));
            on->setPivotX(on->texture()->width() / 2);
            on->setPivotY(on->texture()->height() / 2);
            on->setPosition(s->x(), s->y());
            on->setScale(STAR_ON_START_SCALE);
            on->setTouchable(false);
            // Directly above its own star, so it covers the dark picture while it grows.
            content()->addChildAt(on, content()->getChildIndex(s.get()) + 1);
            std::weak_ptr<platform::Image> weakOn = on;
            running->tween(on, STAR_ON_TIME, &platform::Transitions::easeOutBack)
                ->scaleTo(restScale)
                .setOnComplete([weakOn, weakStar] {
                    if (auto shown = weakOn.lock()) {
                        shown->removeFromParent();
                        shown->dispose();
                    }
                    // The star itself takes the lit texture once the growing copy is gone, so only
                    // the original set remains on display.
                    if (auto lit = weakStar.lock()) lit->setTexture(SceneTexture::get("pop/star_on"));
                });
        });
    }
}

void PopEnterLevel::onTouch(platform::TouchEvent& event) {
    auto endsOn = [&](const platform::DisplayObject* target) {
        return target && event.getTouch(target, platform::TouchPhase::Ended) != nullptr;
    };
    // The base handles the close button; the remaining touches come from the listener on the
    // content.
    if (event.currentTarget() == _btnClose.get()) {
        PopBaseClass::onTouch(event);
        return;
    }
    if (endsOn(_btnPlay.get())) {
        const int level = _data.level.value_or(1);
        const std::string from = *_data.from;
        // Closing may drop the last outside reference to the popup, so it is held until this
        // method returns. The level and "from" are copied before closing for the same reason.
        auto keep = shared_from_this();
        closePopup(true);
        ActionsFlow::getInstance().createGamePlay(level, from);
        return;
    }
    _boosters->onTouch(event);
}

}  // namespace tozzle
