/*
 * Shows the score and stars of a won level, with sparkles on the earned stars and fireworks when
 * at least one was earned. init reads the score and decides what the main button does; updateView
 * lays the content out and starts the animation once. Clips and tweens run on the popup's clock,
 * and each clip removes itself when it has played. Both buttons close the popup before the scene
 * flow is told how to go on.
 */
#include "game/Common/Popups/level/PopWinLevel.h"

#include "game/ActionsFlow.h"
#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Popups/DialogText.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "game/Common/Resources/CustomAssetManager.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/Common/Utils/MathUtils.h"
#include "game/GamePlay/levelResult.h"
#include "game/Services/DataService.h"
#include "game/Services/Locale.h"
#include "game/Services/SoundService.h"
#include "game/profiles/LevelProgress.h"
#include "game/profiles/UserProfile.h"
#include "game/profiles/UserProgress.h"
#include "platform/display/TouchEvent.h"

namespace tozzle {

// A scale curve that overshoots: 0 at t = 0, a peak of 1.25 at t = 0.5 and back to 1 at t = 1. A
// side star with a resting scale of 0.82 therefore swells to 1.025 before it settles.
double PopWinLevel::starScaleCurve(double t) {
    const double u = t - 1;
    return u * u * (4 * u + 3) + 1;
}

PopWinLevel::PopWinLevel() { _popBgPath = BACKDROP; }

bool PopWinLevel::init(std::any data) {
    // Read before data is moved into initLevelPopup below. Any other payload leaves the score at
    // its default.
    if (const auto* result = std::any_cast<levelResult>(&data)) _score = result->score;
    initLevelPopup(std::move(data));
    _openSound = SoundService::SND_WIN;
    _levelId = ActionsFlow::getInstance().touchLevel();
    auto profile = DataService::refProfile();
    if (profile && profile->progress()) {
        _levelData = profile->progress()->getLevelProgress(_levelId);
        // True when the progress is already past this level: with iconLevel at 8, winning level 5
        // again offers the way back to the map, while at 5 the button continues. It picks the
        // caption here and the action in onTouch.
        _backToMap = profile->progress()->iconLevel() > _levelId;
    }
    initLeaderBoard();

    _title = addTitle("pop_WinLevel/title");
    _winText = addText(Locale::getText("pop_WinLevel/lb_win"), TEXT_FONT_SIZE, CONTENT_WIDTH * 0.8, 120);
    _btnMain = std::make_shared<CustomButton>(
        SceneTexture::get("pop/btn_0"),
        Locale::getText(std::string("pop_WinLevel/") + (_backToMap ? "but_back_to_map" : "but_continue")));
    _btnMain->setPivotX(_btnMain->width() / 2);
    _btnMain->setPivotY(_btnMain->height() / 2);
    content()->addChild(_btnMain);
    // The listener sits on the button itself, so onTouch can tell the two buttons apart by the
    // event's current target.
    listenTo(*_btnMain, platform::TouchEvent::TOUCH,
             [this](platform::Event& e) { onTouch(static_cast<platform::TouchEvent&>(e)); });

    initStart();
    initGoalPanel();
    return true;
}

void PopWinLevel::initGoalPanel() {
    _scoreStrip = std::make_shared<platform::Sprite>();
    _scoreStrip->setTouchable(false);
    auto caption = DialogText::make("pop_WinLevel/lb_your_score", TEXT_FONT_SIZE, du(600), du(100));
    caption->setWidth(caption->textBounds().width);
    auto number = DialogText::plain(std::to_string(_score), TEXT_FONT_SIZE, du(400), du(100));
    // Set to the drawn width before alignPivot, otherwise the empty part of the 400 unit box would
    // push the strip off centre.
    number->setWidth(number->textBounds().width);
    number->setX(caption->width() + du(SCORE_GAP));
    _scoreStrip->addChild(caption);
    _scoreStrip->addChild(number);
    _scoreStrip->alignPivot();
    _scoreBand = std::make_shared<platform::Image>(SceneTexture::get("pop/goal_bg"));
    _scoreBand->setTouchable(false);
}

void PopWinLevel::updateView(platform::Event& event) {
    // Everything added after the base's fitting is taken out again first, so that repeated layouts
    // measure the same content.
    takeOutLeaderBoard();
    _scoreBand->removeFromParent();
    _scoreStrip->removeFromParent();

    setContentBox(event, CONTENT_HEIGHT, PORTRAIT_MOVE_Y);
    _title->setPosition((du(CONTENT_WIDTH) - _title->width()) / 2, 0);
    _winText->setPosition((du(CONTENT_WIDTH) - _winText->width()) / 2, du(CONTENT_HEIGHT) / 2);
    _btnMain->setPosition(du(CONTENT_WIDTH) / 2, du(CONTENT_HEIGHT));
    PopBaseClass::updateView(event);

    // Halfway between the win text's top and one button height below the button's centre.
    _scoreStrip->setPosition(_btnMain->x(), (_winText->y() + _btnMain->y() + _btnMain->height()) / 2);
    content()->addChild(_scoreStrip);
    // The band lies on the popup, not in the content, so the strip's height is converted to stage
    // units. This needs the content's final position and scale, which the base has just set.
    placeBand(_scoreBand, event, content()->localToGlobal({_scoreStrip->x(), _scoreStrip->y()}).y);

    // The backdrop reaches under the leaderboard column: set from the stage's size at every
    // layout, so that it never grows from one turn to the next.
    const double side = std::max(AppConfig::stageWidth(), AppConfig::stageHeight()) + PopBaseClass::BACKDROP_OVERSIZE;
    // A content move of -100 in landscape gives a shift of 100: the backdrop becomes 200 wider and
    // its x goes down by 100. In portrait the shift is 0.
    const double shift = isLandscape(event) ? -_contentMoveX : 0;
    bg()->setWidth(side + 2 * shift);
    bg()->setHeight(side + 2 * shift);
    bg()->setX(bg()->x() - shift);

    placeLeaderBoard(event);
    putAt(_scoreBand, getChildIndex(bg().get()) + 1);
    playStarAnim();
}

// Adds a clip to the content and the clock but leaves it paused; the caller decides when play()
// starts it. It plays once, then takes itself off both.
platform::MovieClipPtr PopWinLevel::addClip(const std::string& prefix, double x, double y, double scale) {
    auto clip = std::make_shared<platform::MovieClip>(ResourceManager::am().getTextures(prefix), CLIP_FPS);
    clip->setLoop(false);
    clip->pause();
    clip->setPivotX(clip->width() / 2);
    clip->setPivotY(clip->height() / 2);
    clip->setPosition(x, y);
    clip->setScale(scale);
    clip->setTouchable(false);
    content()->addChild(clip);
    _clock->add(clip);
    std::weak_ptr<platform::MovieClip> weakClip = clip;
    std::weak_ptr<platform::Juggler> clock = _clock;
    // The listener belongs to the clip, so a strong pointer to the clip in it would keep the clip
    // alive forever.
    clip->addEventListener(platform::Event::COMPLETE, [weakClip, clock](platform::Event&) {
        auto done = weakClip.lock();
        if (!done) return;
        // Off the clock before it is disposed, so the clock doesn't advance a disposed clip.
        if (auto running = clock.lock()) running->remove(done);
        done->removeFromParent();
        done->dispose();
    });
    return clip;
}

void PopWinLevel::playStarAnim() {
    // One run per popup: later layouts return here and don't restart the stars or add more clips.
    if (!_starAnim) return;
    _starAnim = false;
    const int lit = litStars();
    for (int i = 0; i < int(_stars.size()); ++i) {
        auto star = _stars[i];
        std::weak_ptr<platform::Image> weakShadow = _starShadows[i], weakStar = star;
        // Star and shadow stay invisible until their delay has passed. The shadow then copies the
        // star's scale at each update.
        star->setScale(0);
        _starShadows[i]->setScale(0);
        const double delay = STAR_FIRST_DELAY + STAR_DELAY_STEP * i;
        _clock->tween(star, STAR_SCALE_TIME, &starScaleCurve)
            ->scaleTo(STAR_PLACES[i].scale)
            .setDelay(delay)
            .setOnUpdate([weakStar, weakShadow] {
                auto s = weakStar.lock();
                if (auto sh = weakShadow.lock(); s && sh) sh->setScale(s->scaleX());
            });
        // A star that wasn't earned still pops in, but keeps its texture and gets no sparkle.
        if (i + 1 > lit) continue;
        // The texture can change at once, as the star is still at scale 0.
        star->setTexture(SceneTexture::get("pop/star_on"));
        auto sparkle = addClip("pop/star_particle/sp_00", star->x(), star->y(), SPARKLE_START_SCALE);
        std::weak_ptr<platform::MovieClip> weakSparkle = sparkle;
        // Uses the star's own delay, so the sparkle starts to play and grow as its star appears.
        _clock->tween(sparkle, SPARKLE_GROW_TIME)
            ->scaleTo(SPARKLE_END_SCALE)
            .setDelay(delay)
            .setOnStart([weakSparkle] {
                if (auto s = weakSparkle.lock()) s->play();
            });
        _sparkles.push_back(sparkle);
    }
    if (lit < 1) return;
    // The star set's first entry is the middle one; the firework offsets count from its place.
    const auto& middle = *_stars[0];
    for (int k = 0; k < FIREWORKS; ++k) {
        auto firework = addClip("pop/fw/fw_00", middle.x() + du(FIREWORK_OFFSETS[k][0]),
                                middle.y() + du(FIREWORK_OFFSETS[k][1]), FIREWORK_SCALE);
        std::weak_ptr<platform::MovieClip> weakFirework = firework;
        // The third firework, for example, waits three steps plus a random 0.5 to 1.5 seconds, so
        // the bursts don't come at an even beat.
        _clock->delayCall([weakFirework] {
            if (auto f = weakFirework.lock()) f->play();
        }, MathUtils::random(0.5, 1.5) + FIREWORK_STEP * (k + 1));
        _fireworks.push_back(firework);
    }
}

void PopWinLevel::onTouch(platform::TouchEvent& event) {
    const bool onClose = event.currentTarget() == _btnClose.get();
    const bool onMain = event.currentTarget() == _btnMain.get();
    auto* target = onClose ? static_cast<platform::DisplayObject*>(_btnClose.get()) : _btnMain.get();
    // Only a touch that ends on the button it was reported for counts; events from other targets
    // are ignored.
    if ((!onClose && !onMain) || !event.getTouch(target, platform::TouchPhase::Ended)) return;
    const bool backToMap = _backToMap;
    // Keeps the popup alive while it closes; _backToMap is copied beforehand, so nothing is read
    // from the popup afterwards.
    auto keep = shared_from_this();
    closePopup(true);
    // Close reports false and a main button that continues reports true. A main button that leads
    // back to the map makes no call, as closing the popup is all it does.
    if (onClose)
        ActionsFlow::getInstance().postWinLevel(false);
    else if (!backToMap)
        ActionsFlow::getInstance().postWinLevel(true);
}

}  // namespace tozzle
