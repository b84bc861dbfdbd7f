#include "game/Ui/gameplay/GamePlayFrontLayer.h"

#include <algorithm>
#include <cmath>

#include "game/Common/Configs/AppConfig.h"
#include "game/Ui/gameplay/GamePlayBackLayer.h"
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
    // The boosters bar joins here, above the panel, and is laid out beside it.
    addEventListener(platform::ViewModeEvent::VIEWMODE_CHANGE, [this](platform::Event& e) { updateView(e); });
}

GamePlayFrontLayer::~GamePlayFrontLayer() { panelIntro_.cancel(); }

double GamePlayFrontLayer::hudScale() {
    const double r = AppConfig::resourceSize().height();
    const double m = std::min(AppConfig::stageWidth(), AppConfig::stageHeight());
    return r > m ? m / r : 1;
}

void GamePlayFrontLayer::updateView(platform::Event& event) {
    std::string mode = platform::viewModeOf(event);
    if (mode.empty() && stage()) mode = stage()->viewMode();
    const bool landscape = mode != platform::ViewMode::PORTRAIT;
    const double k = hudScale();

    _panelControls->updateView(event);
    _panelControls->setScale(k);
    if (!landscape) {
        const double width = _panelControls->width(), stageW = AppConfig::stageWidth();
        if (width > 0 && width < stageW) _panelControls->setScale(k * stageW / width);
    }
    // Both layouts keep the panel at the stage's top-left corner.
    if (!panelSlide_.lock()) _panelControls->setPosition(0, 0);

    if (_initAnim) {
        _initAnim = false;
        initAnim();
    }
}

void GamePlayFrontLayer::initAnim() {
    auto* engine = platform::Engine::current();
    if (!engine) return;
    const bool landscape = stage() ? stage()->viewMode() != platform::ViewMode::PORTRAIT : true;
    if (landscape) _panelControls->setX(-_panelControls->width());
    else _panelControls->setY(-_panelControls->height());
    auto slide = engine->juggler().tween(_panelControls, PANEL_SLIDE_TIME, &platform::Transitions::easeOut);
    slide->moveTo(0, 0);
    panelSlide_ = slide;
    std::weak_ptr<PanelControl> weakPanel = _panelControls;
    panelIntro_ = engine->juggler().delayCall(
        [weakPanel] {
            if (auto p = weakPanel.lock(); p && !p->isDisposed()) p->initAnim();
        },
        PANEL_INTRO_DELAY);
}

void GamePlayFrontLayer::showSplitClouds(double windowHeight) {
    if (!topCloud) {
        topCloud = GamePlayBackLayer::makeCloudStrip("gm/scroll_border_cloud");
        addChildAt(topCloud, 0);
        bottomCloud = GamePlayBackLayer::makeCloudStrip("gm/scroll_border_cloud", true);
        addChildAt(bottomCloud, 0);
    }
    const double stageW = AppConfig::stageWidth(), stageH = AppConfig::stageHeight();
    const double margin = std::trunc((stageH - windowHeight) / 2);
    for (const auto& strip : {topCloud, bottomCloud}) strip->setX(stageW / 2 - strip->width() / 2);
    topCloud->setY(margin - CLOUD_OVERHANG * topCloud->height());
    bottomCloud->setY(stageH - margin + CLOUD_OVERHANG * bottomCloud->height());
}

void GamePlayFrontLayer::dispose() {
    if (isDisposed()) return;
    // The slide-in runs on the shared clock, which outlives the level.
    panelIntro_.cancel();
    if (auto slide = panelSlide_.lock())
        if (auto* engine = platform::Engine::current()) engine->juggler().remove(slide);
    platform::Sprite::dispose();
}

}  // namespace tozzle
