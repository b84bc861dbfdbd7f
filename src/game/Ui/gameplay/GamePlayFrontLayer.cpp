/*
 * Lays out the score panel and the boosters bar for the view mode and plays their entrance once.
 * Each view mode event runs updateView, which scales and places both controls; the first run then
 * hands over to initAnim, which moves them off the stage and tweens them back to the places just
 * set. The running tweens and the delayed call sit on the engine's juggler, so later layouts,
 * dispose and the destructor have to deal with them. The cloud strips are independent of this and
 * are made on the first showSplitClouds call.
 */
#include "game/Ui/gameplay/GamePlayFrontLayer.h"

#include <algorithm>
#include <cmath>

#include "game/Common/Configs/AppConfig.h"
#include "game/Ui/gameplay/GamePlayBackLayer.h"
#include "game/Ui/gameplay/controls/BoostersControl.h"
#include "game/Ui/gameplay/controls/PanelControl.h"
#include "platform/display/Engine.h"
#include "platform/display/Juggler.h"
#include "platform/display/Stage.h"
#include "platform/display/Transitions.h"
#include "platform/display/ViewMode.h"
#include "platform/display/ViewModeEvent.h"

namespace tozzle {

GamePlayFrontLayer::GamePlayFrontLayer() {
    _panelControls = std::make_shared<PanelControl>();
    addChild(_panelControls);
    _boosters = std::make_shared<BoostersControl>();
    addChild(_boosters);
    addEventListener(platform::ViewModeEvent::VIEWMODE_CHANGE, [this](platform::Event& e) { updateView(e); });
}

// Covers a layer freed without dispose, whose delayed call would otherwise stay scheduled.
GamePlayFrontLayer::~GamePlayFrontLayer() { panelIntro_.cancel(); }

// A resource height of 1536 on a stage whose shorter side is 768 gives 0.5; with a shorter side of
// 2048 the result is 1.
double GamePlayFrontLayer::hudScale() {
    const double r = AppConfig::resourceSize().height();
    const double m = std::min(AppConfig::stageWidth(), AppConfig::stageHeight());
    return r > m ? m / r : 1;
}

void GamePlayFrontLayer::updateView(platform::Event& event) {
    std::string mode = platform::viewModeOf(event);
    // An event without a mode falls back to the stage's mode. If that is missing too, the empty
    // string counts as landscape, because the test below is for portrait.
    if (mode.empty() && stage()) mode = stage()->viewMode();
    const bool landscape = mode != platform::ViewMode::PORTRAIT;
    const double k = hudScale();
    auto* engine = platform::Engine::current();
    // A later layout puts the bar at its place at once.
    if (engine) engine->juggler().removeTweens(_boosters);

    _panelControls->updateView(event);
    _panelControls->setScale(k);
    if (!landscape) {
        const double width = _panelControls->width(), stageW = AppConfig::stageWidth();
        // The width read here already includes k. With k 0.5, a width of 600 and a stage of 750
        // the scale becomes 0.625, which fills the stage's width.
        if (width > 0 && width < stageW) _panelControls->setScale(k * stageW / width);
    }
    // Both layouts keep the panel at the stage's top-left corner.
    if (!panelSlide_.lock()) _panelControls->setPosition(0, 0);

    // The bar arranges its parts before its size is read, since the size depends on the view mode.
    _boosters->updateView(event);
    _boosters->setScale(k);
    const double stageW = AppConfig::stageWidth(), stageH = AppConfig::stageHeight();
    const auto& bg = *_boosters->bg();
    if (landscape)
        _boosters->setPosition(stageW - bg.width() * k, stageH / 2 - _boosters->height() / 2);
    else
        _boosters->setPosition(stageW - bg.width() * _boosters->scaleX(), stageH - bg.height() * _boosters->scaleY());

    // The flag is cleared before the call, so the entrance is not repeated even when initAnim
    // returns early. It has to follow the placing above, because the bar's current position
    // becomes the end of its slide.
    if (_initAnim) {
        _initAnim = false;
        initAnim();
    }
}

void GamePlayFrontLayer::initAnim() {
    auto* engine = platform::Engine::current();
    // Without an engine there is no clock to slide on, and the controls stay where the layout put
    // them.
    if (!engine) return;
    const bool landscape = stage() ? stage()->viewMode() != platform::ViewMode::PORTRAIT : true;
    if (landscape) _panelControls->setX(-_panelControls->width());
    else _panelControls->setY(-_panelControls->height());
    auto slide = engine->juggler().tween(_panelControls, PANEL_SLIDE_TIME, &platform::Transitions::easeOut);
    slide->moveTo(0, 0);
    // While this tween lives, updateView leaves the panel's position to it; both end at 0, 0.
    panelSlide_ = slide;
    std::weak_ptr<PanelControl> weakPanel = _panelControls;
    panelIntro_ = engine->juggler().delayCall(
        [weakPanel] {
            if (auto p = weakPanel.lock(); p && !p->isDisposed()) p->initAnim();
        },
        PANEL_INTRO_DELAY);

    // The bar waits off the stage, below it in portrait and right of it in landscape.
    const double barX = _boosters->x(), barY = _boosters->y();
    if (landscape) _boosters->setX(barX + _boosters->width());
    else _boosters->setY(barY + _boosters->height());
    // The bar sets off after 3 and travels for 1.6, so it arrives at 4.6 on the juggler's clock.
    auto barSlide = engine->juggler().tween(_boosters, BAR_SLIDE_TIME, &platform::Transitions::easeOut);
    barSlide->moveTo(barX, barY).setDelay(BAR_SLIDE_DELAY);
}

void GamePlayFrontLayer::showSplitClouds(double windowHeight) {
    if (!topCloud) {
        topCloud = GamePlayBackLayer::makeCloudStrip("gm/scroll_border_cloud");
        // Index 0 puts the strips beneath the panel and the bar.
        addChildAt(topCloud, 0);
        bottomCloud = GamePlayBackLayer::makeCloudStrip("gm/scroll_border_cloud", true);
        addChildAt(bottomCloud, 0);
    }
    const double stageW = AppConfig::stageWidth(), stageH = AppConfig::stageHeight();
    const double margin = std::trunc((stageH - windowHeight) / 2);
    for (const auto& strip : {topCloud, bottomCloud}) strip->setX(stageW / 2 - strip->width() / 2);
    // With a margin of 150 and strips 100 high, the top strip starts at 120 and the bottom one
    // ends 30 below the window's lower edge.
    topCloud->setY(margin - CLOUD_OVERHANG * topCloud->height());
    bottomCloud->setY(stageH - margin + CLOUD_OVERHANG * bottomCloud->height());
}

void GamePlayFrontLayer::dispose() {
    if (isDisposed()) return;
    // The slide-in runs on the shared clock, which outlives the level.
    panelIntro_.cancel();
    if (auto* engine = platform::Engine::current()) {
        // The lock fails once the tween is gone, and then there is nothing to remove.
        if (auto slide = panelSlide_.lock()) engine->juggler().remove(slide);
        engine->juggler().removeTweens(_boosters);
    }
    platform::Sprite::dispose();
}

}  // namespace tozzle
