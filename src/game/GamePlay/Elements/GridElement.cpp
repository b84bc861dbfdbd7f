/*
 * Draws a board cell's background, grass and mask into the grid's shared layers and keeps the cell
 * filled with an item. updateCeil is the refill step: a generator cell makes an item above itself,
 * while another empty cell asks checkPosition for a source and takes over that item through
 * tweenAdjust. Both paths end in tweenItem, which animates the fall and, on landing, calls the
 * item's stopFallen so that the board can come to rest. The running Grid must already have its
 * level data and layers when a cell is built.
 */
#include "game/GamePlay/Elements/GridElement.h"

#include <cmath>

#include "game/Common/Resources/ResourceManager.h"
#include "game/GamePlay/Elements/ItemSample.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/GridData.h"
#include "game/GamePlay/ItemsCons.h"
#include "platform/display/Juggler.h"
#include "platform/display/Transitions.h"

namespace tozzle {

namespace {

constexpr double FALL_TIME = 0.4;
constexpr double FALL_SQUASH = 0.7;

platform::ImagePtr makeImage(const std::string& textureName) {
    auto texture = ResourceManager::am().getTexture(textureName);
    return texture ? std::make_shared<platform::Image>(texture) : nullptr;
}

// A fixed item stays where it is: ice, box, watering can, tree.
bool isFixed(const GridElement* cell) { return cell && cell->Item() && !cell->Item()->itemModification.empty(); }
// Not the plain opposite of isFixed: both are false for an empty or missing cell, so checkPosition
// can tell "nothing to take" from "blocked".
bool holdsUnfixed(const GridElement* cell) { return cell && cell->Item() && cell->Item()->itemModification.empty(); }
bool holdsKey(const GridElement* cell) { return cell && cell->Item() && cell->Item()->itemType == ItemsCons::KEY; }

}  // namespace

GridElement::GridElement(double x, double y, int id) : _xTexture(x), _yTexture(y), _id(id) {
    setTouchable(false);
    _ceilType = Grid::getInstance()->gridData->getCellType(id);
    updateBackGroundCeil();
}

GridElement::~GridElement() = default;

// ---- look -----------------------------------------------------------------------------------

void GridElement::updateBackGroundCeil() {
    if (_ceilType == HOLE) return;
    setBackGroundCeil();
    if (_ceilType == GRASS) {
        addGrass();
    } else if (grassBottomlayer) {
        grassBottomlayer->removeFromParent(true);
        grassBottomlayer.reset();
    }
}

void GridElement::setBackGroundCeil() {
    if (gridTexture) return;
    // Row plus column gives the checkerboard: id 8 is row 1, column 0, sum 1, so celil_bg_b; id 9
    // is row 1, column 1, sum 2, so celil_bg_a.
    gridTexture = makeImage((row() + column()) % 2 ? "celil_bg_b" : "celil_bg_a");
    if (!gridTexture) return;
    gridTexture->setPosition(_xTexture, _yTexture);
    Grid::getInstance()->gridLayer->addChild(gridTexture);
}

void GridElement::addGrass() {
    if (grassBottomlayer) grassBottomlayer->removeFromParent(true);
    grassBottomlayer = makeImage("celil_bg_c");
    if (!grassBottomlayer) return;
    const double size = Grid::getInstance()->gridCeilSize;
    const double w = gridTexture ? gridTexture->width() : size, h = gridTexture ? gridTexture->height() : size;
    grassBottomlayer->setPosition(_xTexture + std::round((w - grassBottomlayer->width()) / 2),
                                  _yTexture + std::round((h - grassBottomlayer->height()) / 2));
    auto& layer = *Grid::getInstance()->gridLayer;
    // Inserting right above the background keeps the grass beneath whatever was added to the layer
    // later, also when it is built again.
    if (gridTexture && gridTexture->parent() == &layer)
        layer.addChildAt(grassBottomlayer, layer.getChildIndex(gridTexture.get()) + 1);
    else
        layer.addChild(grassBottomlayer);
}

// ---- items ----------------------------------------------------------------------------------

void GridElement::setItem(std::shared_ptr<ItemSample> item) {
    item_ = std::move(item);
    // Passing null empties the cell but leaves the old item's _ceil as it was.
    if (item_) item_->_ceil = this;
}

void GridElement::addItem(bool fromTop) {
    if (_ceilType == HOLE) return;
    auto grid = Grid::getInstance();
    auto item = std::make_shared<ItemSample>();
    // The owner cell has to be set before init, because the skin built there reads _ceil to decide
    // on the grass overlay.
    setItem(item);
    if (!firstSkin) {
        auto [part, modification] = grid->gridData->getItemTypeInCell(_id);
        item->init(part, modification);
    } else {
        item->init("*");
    }
    item->setPosition(_xTexture, fromTop ? _yTexture - grid->gridCeilSize : _yTexture);
    grid->itemLayer->addChild(item);
    if (fromTop) tweenItem(this);

    if (!firstSkin) {
        firstSkin = true;
        item_top_mask = makeImage("item_top_mask");
        if (item_top_mask) {
            item_top_mask->setPosition(_xTexture, _yTexture);
            item_top_mask->setVisible(!selectable_);
            grid->animationLayer->addChild(item_top_mask);
        }
    }
}

void GridElement::setSelectable(bool value) {
    selectable_ = value;
    if (item_top_mask) item_top_mask->setVisible(!value);
}

// ---- refill ---------------------------------------------------------------------------------

GridElement* GridElement::checkPosition() const {
    // Generator cells take nothing from their neighbours; updateCeil fills them through addItem.
    if (item_ || _generator) return nullptr;
    // A key over a hole slides down diagonally, before anything falls in straight.
    if (holdsKey(topRightCeil) && !rightCeil) return topRightCeil;
    // A missing left link here means a hole, not the board's edge, since the upper left cell
    // exists.
    if (holdsKey(topLeftCeil) && !leftCeil) return topLeftCeil;
    if (holdsUnfixed(topCeil)) return topCeil;
    // Diagonal moves open up only when nothing can come straight down: there is no cell above, or
    // its item is fixed. The right side is tried before the left.
    if (!topCeil || isFixed(topCeil)) {
        if (holdsUnfixed(topRightCeil)) return topRightCeil;
        if (holdsUnfixed(topLeftCeil)) return topLeftCeil;
    }
    // An empty cell above: wait for it to fill, never take an item diagonally meanwhile.
    return nullptr;
}

void GridElement::updateCeil() {
    if (!item_ && _generator) addItem(true);
    if (item_) return;
    if (GridElement* source = checkPosition()) tweenAdjust(source);
}

void GridElement::tweenAdjust(GridElement* source) {
    // setItem takes its own copy of the pointer and moves _ceil to this cell, so resetting the
    // source afterwards does not destroy the item.
    setItem(source->item_);
    source->item_.reset();
    tweenItem(this);
}

void GridElement::tweenItem(GridElement* cell) {
    auto item = cell ? cell->item_ : nullptr;
    if (!item) return;
    auto grid = Grid::getInstance();

    item->setScaleY(FALL_SQUASH);
    item->onTweenDown = true;
    // A fall makes the board unsettled, so the landing that ends it runs the rest steps
    // even when it is the only one.
    grid->lastStat = false;
    cell->stopIdleAnimation();
    item->onOil(cell->_ceilType == GRASS);

    // The newer fall governs: the one it replaces never completes, so its end can neither
    // draw the item back nor settle an item that is still falling.
    if (item->_fallTween) grid->gameplayJuggler->remove(item->_fallTween);
    auto tween = grid->gameplayJuggler->tween(item, FALL_TIME, &platform::Transitions::easeInOutBack);
    tween->moveTo(cell->_xTexture, cell->_yTexture).animate(platform::Tween::Property::ScaleY, 1);
    std::weak_ptr<ItemSample> weakItem = item;
    // The item holds the tween and the tween holds this callback, so a shared pointer here would
    // close a ring that could keep the item alive.
    tween->setOnComplete([weakItem] {
        auto landed = weakItem.lock();
        if (!landed) return;
        landed->_fallTween.reset();
        // Only an item still on the board settles it.
        if (landed->_ceil && landed->_ceil->Item() == landed) landed->stopFallen();
    });
    item->_fallTween = tween;
    cell->tween = tween;
}

void GridElement::stopIdleAnimation() {
    auto grid = Grid::currentInstance();
    if (item_ && item_->itemTexture && !item_->itemTexture->visible()) item_->itemTexture->setVisible(true);
    if (item_ && item_->eyeAnimation) {
        // The clip leaves the juggler before the pointer is dropped, since afterwards the item has
        // no handle left to stop it with.
        if (grid && grid->gameplayJuggler) grid->gameplayJuggler->remove(item_->eyeAnimation);
        item_->eyeAnimation->removeFromParent(true);
        item_->eyeAnimation.reset();
    }
    if (itemAnimation) {
        if (grid && grid->gameplayJuggler) grid->gameplayJuggler->remove(itemAnimation);
        itemAnimation->removeFromParent(true);
        itemAnimation.reset();
    }
    delayAnimation = 0;
}

void GridElement::dispose() {
    item_.reset();
    neighbors.clear();
    // The links are plain pointers that own nothing, so clearing them destroys no neighbour.
    topCeil = bottomCeil = leftCeil = rightCeil = topLeftCeil = topRightCeil = nullptr;
    platform::Sprite::dispose();
}

}  // namespace tozzle
