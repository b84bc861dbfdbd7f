// The board's part in the level screen: its HUD layers, the cloud borders of a tall board,
// the idle item animations, the repair of a board without a chain and the flight of a
// collected key. Kept apart from Grid.cpp so the board's rules and its screen can change
// independently.
#include <memory>

#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/GridData.h"
#include "game/GamePlay/ItemsAnimation.h"
#include "game/GamePlay/Reshuffle.h"
#include "game/Ui/gameplay/GamePlayBackLayer.h"
#include "game/Ui/gameplay/GamePlayFrontLayer.h"
#include "game/Ui/gameplay/LevelRoot.h"
#include "game/Ui/gameplay/PinkieAnimation.h"
#include "game/Ui/gameplay/controls/PanelControl.h"

namespace tozzle {

namespace {

// Stars earned by p points: 3 from s3 on, 2 from s2, 1 from s1, else 0.
int starsFor(int points, const GridData& data) {
    int stars = 0;
    for (std::size_t i = 0; i < data.scores.size() && i < 3; ++i)
        if (points >= GridData::toNumber(data.scores[i])) stars = static_cast<int>(i) + 1;
    return stars;
}

}  // namespace

GamePlayBackLayer* Grid::backLayer() const { return uiBackLayer.get(); }

GamePlayFrontLayer* Grid::frontLayer() const { return uiFrontLayer.get(); }

void Grid::initUI2() {
    uiBackLayer = std::make_shared<GamePlayBackLayer>();
    uiFrontLayer = std::make_shared<GamePlayFrontLayer>();
    const auto& front = uiFrontLayer;

    // The model lives as long as the board; its listeners go with GridData::dispose. The
    // panel is held weakly, so a model event after the HUD is gone changes nothing.
    std::weak_ptr<PanelControl> weakPanel = front->panel();
    std::weak_ptr<GridData> weakData = gridData;
    auto bind = [this, weakPanel, weakData](const char* event, auto apply) {
        gridData->addEventListener(event, [weakPanel, weakData, apply](platform::Event&) {
            auto panel = weakPanel.lock();
            auto data = weakData.lock();
            if (panel && data && !panel->isDisposed()) apply(*panel, *data);
        });
    };
    bind(GridData::CHANGE_MOVES, [](PanelControl& p, GridData& d) { p.setMoves(d.moves()); });
    bind(GridData::CHANGE_POINTS, [](PanelControl& p, GridData& d) { p.setProgress(d.points(), d.scores); });

    PanelControl& panel = *front->panel();
    const GridData& d = *gridData;
    if (d.goalWateringTrees() > 0) {
        panel.initGloalType(4);
        bind(GridData::CHANGE_TREES,
             [](PanelControl& p, GridData& m) { p.setGoal(m.goalWateringTrees() - m.wateringTrees()); });
    } else if (d.goalBreakKeys() > 0) {
        panel.initGloalType(3);
        bind(GridData::CHANGE_KEYS, [](PanelControl& p, GridData& m) { p.setGoal(m.goalBreakKeys() - m.breakKeys()); });
    } else if (d.goalBreakGrass() > 0) {
        panel.initGloalType(2);
        bind(GridData::CHANGE_GRASS,
             [](PanelControl& p, GridData& m) { p.setGoal(m.goalBreakGrass() - m.breakGrass()); });
    } else if (d.goalBreakWall() > 0) {
        panel.initGloalType(1);
        bind(GridData::CHANGE_WALLS,
             [](PanelControl& p, GridData& m) { p.setGoal(m.goalBreakWall() - m.breakWalls()); });
    } else {
        panel.initGloalType(0);
        bind(GridData::CHANGE_POINTS,
             [](PanelControl& p, GridData& m) { p.setGoal(starsFor(m.goalPoints(), m) - starsFor(m.points(), m)); });
    }
    gridData->dispatchAllEvents();

    // Under the board that the scene flow adds to the gameplay layer afterwards.
    if (auto root = runningRoot()) {
        if (root->uiLayer()) root->uiLayer()->addChildAt(uiFrontLayer, 0);
        if (root->gamePlayLayer()) root->gamePlayLayer()->addChildAt(uiBackLayer, 0);
    }
}

void Grid::showSplitClouds(double windowHeight) {
    if (auto* back = backLayer()) back->showSplitClouds(windowHeight);
    if (auto* front = frontLayer()) front->showSplitClouds(windowHeight);
}

void Grid::startIdleAnimations() { ItemsAnimation::getInstance().start(); }

void Grid::reshuffleCheck() { Reshuffle::check(); }

void Grid::startKeyFlight(GridElement* cell) {
    if (!cell || !uiFrontLayer) return;
    uiFrontLayer->addChild(std::make_shared<PinkieAnimation>(*cell));
}

}  // namespace tozzle
