/*
 * Drives a picture across the board and clears cells as it passes them. Each tween update compares
 * the tractor's front with the cells of the sweep, and the effect on a cell is worked out afresh
 * from the board at that moment. Items are only hidden on the way, and cleared grass is queued in
 * the resolver. The end of the run starts one resolver pass, which deals with both.
 */
#include "game/GamePlay/Actions/Tractor.h"

#include <cmath>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/Common/Utils/MathUtils.h"
#include "game/GamePlay/Actions/Destroy.h"
#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Elements/ItemSample.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/ItemsCons.h"
#include "game/com/Log.h"
#include "platform/display/Juggler.h"

namespace tozzle {

Tractor::Effect Tractor::effectOn(const GridElement* cell) {
    if (!cell) return Effect::None;
    const auto& item = cell->Item();
    if (!item) return cell->_ceilType == GridElement::GRASS ? Effect::Grass : Effect::None;
    // Also what keeps a cell from being handled again on later updates: once its item is hidden,
    // the answer is None.
    if (!item->visible() || !ItemsCons::inActiveZone(cell)) return Effect::None;
    if (item->itemType == ItemsCons::COLOR_BOMB)
        return cell->_ceilType == GridElement::GRASS ? Effect::Grass : Effect::None;
    if (item->itemType == ItemsCons::KEY || item->itemModification == "t" || item->itemModification == "k")
        return Effect::None;
    return Effect::Remove;
}

bool Tractor::changesAny(const std::vector<GridElement*>& cells) {
    for (const GridElement* cell : cells)
        if (effectOn(cell) != Effect::None) return true;
    return false;
}

std::shared_ptr<Tractor> Tractor::create(Sweep sweep, std::function<void()> callback) {
    auto texture = ResourceManager::am().getTexture("tractor");
    if (!texture) {
        // The callback is dropped without being called, so the caller must handle a null result
        // itself.
        Log::warning(Log::DEFAULT, "the tractor's picture is missing; no run");
        return nullptr;
    }
    auto tractor = std::make_shared<Tractor>(std::move(texture), sweep, std::move(callback));
    tractor->tweenTractor(sweep);
    return tractor;
}

Tractor::Tractor(platform::TexturePtr texture, Sweep sweep, std::function<void()> callback)
    : platform::Image(std::move(texture)), _callback(std::move(callback)), sweep_(std::move(sweep)) {
    setTouchable(false);
    alignPivot();
    setScale(DRAWN_SCALE);
    // Taken after scaling but before any rotation, because the tilt would change the measured
    // width.
    drawnWidth_ = width();
    const double half = Grid::getInstance()->gridCeilSize / 2;
    // The pivot is the centre, so a drawn width of 200 starts at x -200, with the right edge 100
    // units left of the board.
    setPosition(-drawnWidth_ / 2 - OFF_BOARD, (sweep_.target ? sweep_.target->_yTexture : 0) + half);
}

void Tractor::tweenTractor(const Sweep& sweep) {
    sweep_ = sweep;
    auto grid = Grid::getInstance();
    auto self = std::static_pointer_cast<Tractor>(shared_from_this());
    _tw = grid->gameplayJuggler->tween(self, RUN_TIME);
    _tw->animate(platform::Tween::Property::X, AppConfig::stageWidth() + drawnWidth_ / 2 + OFF_BOARD);
    std::weak_ptr<Tractor> weak = self;
    _tw->setOnUpdate([weak] {
        if (auto t = weak.lock(); t && !t->isDisposed()) t->onUpdate();
    });
    _tw->setOnComplete([weak] {
        if (auto t = weak.lock(); t && !t->isDisposed()) t->onEnd();
    });
}

void Tractor::onUpdate() {
    setRotation(MathUtils::toRadians(MAX_TILT * MathUtils::randomFraction()));
    // A third of the width ahead of the centre: 70 units for a width of 210, a little inside the
    // right edge.
    const double front = x() + drawnWidth_ / 3;
    const double reach = Grid::getInstance()->gridCeilSize;
    // With cells of 70 units, one at x 140 is handled while the front lies between 70 and 210, so
    // usually on several updates.
    for (GridElement* cell : sweep_.cells)
        if (std::abs(front - cell->_xTexture) < reach) handle(cell);
}

void Tractor::handle(GridElement* cell) {
    const auto item = cell->Item();
    switch (effectOn(cell)) {
        case Effect::None:
            return;
        case Effect::Grass:
            if (item) item->onOil(false);
            // Queued only when grass was really cleared, so that the pass started by onEnd scores
            // it.
            if (Destroy::checkIfGrass(cell)) Destroy::getInstance().grassDelayRemove.push_back(cell);
            return;
        case Effect::Remove:
            break;
    }
    // A box goes whole, whatever its layers.
    if (item->itemType == ItemsCons::BOX && !item->itemModification.empty() && item->itemModification[0] == 'b')
        item->itemModification = "b0";
    if (cell->grassBottomlayer) cell->grassBottomlayer->setVisible(false);
    // A single cell is enough here, as the minimum chain length applies only to "select". Hiding
    // comes before firing, so the blaster's cell is already hidden when its effect starts.
    Destroy::hide({cell}, Destroy::BST_TRACTOR);
    if (!item->blaster.empty()) Destroy::createNewBlaster(cell);
}

void Tractor::onEnd() {
    auto grid = Grid::currentInstance();
    // Moved to a local so it can run last, after the tractor has left the stage and the pass has
    // started.
    auto callback = std::move(_callback);
    auto keep = shared_from_this();
    removeFromParent(true);
    Destroy::start();
    // The pass may have replaced or disposed the board, so the end check runs only if the same one
    // is still current.
    if (grid && Grid::currentInstance() == grid && !grid->isDisposed()) grid->recheckEndGame();
    if (callback) callback();
}

void Tractor::dispose() {
    if (isDisposed()) return;
    // Stops the tween when the tractor is disposed before its run ends; the end callback is not
    // called from here.
    if (_tw)
        if (auto grid = Grid::currentInstance(); grid && grid->gameplayJuggler) grid->gameplayJuggler->remove(_tw);
    _tw.reset();
    platform::Image::dispose();
}

}  // namespace tozzle
