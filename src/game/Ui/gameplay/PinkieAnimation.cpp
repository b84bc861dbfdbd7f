/*
 * Flies the picture of a collected key from its cell to the score panel. The constructor converts
 * the cell's centre from the board's coordinates to the stage's and then to the front layer's, and
 * move starts a single tween from there. That tween is bound to the inner picture, while its
 * setters move and scale this container, which removes itself at the end.
 */
#include "game/Ui/gameplay/PinkieAnimation.h"

#include <cmath>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Grid.h"
#include "game/Ui/gameplay/GamePlayFrontLayer.h"
#include "game/Ui/gameplay/controls/PanelControl.h"
#include "platform/display/Stage.h"
#include "platform/display/Transitions.h"
#include "platform/display/ViewMode.h"

namespace tozzle {

PinkieAnimation::PinkieAnimation(const GridElement& cell) {
    setTouchable(false);
    if (auto texture = ResourceManager::am().getTexture("item_1002/item_1002_1")) {
        img = std::make_shared<platform::Image>(texture);
        img->setPivotX(img->width() / 2);
        img->setPivotY(img->height() / 2);
        addChild(img);
    }
    // The key's centre as the stage shows it, whatever the board's scale and scroll, in the
    // front layer's coordinates.
    auto grid = Grid::currentInstance();
    if (grid) {
        // The cell's texture position is its corner, so half a cell is added on both axes to reach
        // the centre.
        const double half = grid->gridCeilSize / 2;
        platform::Point p = grid->localToGlobal({cell._xTexture + half, cell._yTexture + half});
        if (grid->uiFrontLayer) p = grid->uiFrontLayer->globalToLocal(p);
        setPosition(p.x, p.y);
    }
    move();
}

void PinkieAnimation::move() {
    auto grid = Grid::currentInstance();
    // Without a picture, a board or the board's clock there is no flight, and the targets stay at
    // 0.
    if (!img || !grid || !grid->gameplayJuggler) return;
    const double w = img->texture()->width(), h = img->texture()->height();
    const platform::Stage* st = grid->stage();
    const bool portrait = st && st->viewMode() == platform::ViewMode::PORTRAIT;
    if (portrait) {
        // A stage 768 wide and a texture of 100 by 80 give the target 668, 40.
        targetX_ = std::trunc(AppConfig::stageWidth() - w);
        targetY_ = std::trunc(h / 2);
    } else {
        const double panelHeight = grid->frontLayer() ? grid->frontLayer()->panel()->height() : 0;
        // A texture of 90 by 100 and a panel 700 high give the target 30, 600.
        targetX_ = std::trunc(w / 3);
        targetY_ = std::trunc(panelHeight - h);
    }
    // The picture is the tween's target: freeing this container frees it, which ends the
    // flight silently.
    auto tween = grid->gameplayJuggler->tween(img, FLIGHT_TIME, &platform::Transitions::easeOut);
    tween->animate([this] { return x(); }, [this](double v) { setX(v); }, targetX_);
    tween->animate([this] { return y(); }, [this](double v) { setY(v); }, targetY_);
    // The scale is 2 at the start, 1.5 at progress 0.5 and 1 on arrival.
    tween->setOnUpdate([this](platform::Tween& t) { setScale(2 - t.progress()); });
    tween->setOnComplete([this] { removeFromParent(true); });
}

}  // namespace tozzle
