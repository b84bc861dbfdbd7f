// The board's part in drawing chains, resolving moves and placing rewards. Kept apart from
// Grid.cpp so the set-up and layout of the board and its move rules can change independently.
#include <cmath>
#include <limits>

#include "game/GamePlay/Actions/Destroy.h"
#include "game/GamePlay/Actions/brolly.h"
#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Elements/ItemSample.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/ItemSelector.h"
#include "game/GamePlay/ItemsCons.h"
#include "game/GamePlay/RemoveManager.h"
#include "game/GamePlay/Selector.h"
#include "game/Services/SoundService.h"
#include "platform/display/TouchEvent.h"

namespace tozzle {

namespace {

// Highest number that getSoundForSelect puts into a sound name; longer chains repeat this last
// sound.
constexpr int MAX_SELECT_SOUND = 14;

// The item stands still in its cell: it is not falling and no empty cell is about to take
// it. A chain holds only such items, so nothing it holds moves away while it is drawn.
bool settled(const GridElement* cell) {
    const auto& item = cell->Item();
    // An empty cell counts as not settled, so beginSelect asks for an item before it calls this.
    if (!item || item->onTweenDown) return false;
    // Y grows downwards: only a neighbour below can take the item, and it does so when its
    // checkPosition names this cell as the source.
    for (const GridElement* n : cell->neighbors)
        if (n->_yTexture > cell->_yTexture && n->checkPosition() == cell) return false;
    return true;
}

}  // namespace

void Grid::initMoves() {
    addEventListener(platform::TouchEvent::TOUCH, [this](platform::Event& e) { touchHandler(e); });
}

// The chain and the resolver are shared objects that outlive one board. The chain holds raw cell
// pointers, so it must be reset before the cells go.
void Grid::disposeMoves() {
    RemoveManager::reset();
    Destroy::reset();
    ItemSelector::clearMarks();
}

// ---- touches --------------------------------------------------------------------------------

void Grid::touchHandler(platform::Event& event) {
    // Touches count only once the board stands exactly at its final height, and no longer after
    // the level is decided.
    if (END_GAME || y() != finalGridY) return;
    auto* touches = dynamic_cast<platform::TouchEvent*>(&event);
    const platform::Touch* touch = touches ? touches->getTouch(this) : nullptr;
    if (!touch) return;
    ItemSelector::selectItems(*touch);
}

// Handles one touch position: it finds the cell under the point, then starts the chain, extends it
// by that cell or takes back its last one.
void Grid::beginSelect(const platform::Point& point) {
    auto& chain = RemoveManager::getInstance();
    std::vector<GridElement*> candidates;
    if (chain.count() == 0) {
        for (const auto& cell : gridCeils) candidates.push_back(cell.get());
    } else {
        // Once a chain exists only neighbours of its last cell can be hit, so a fast swipe cannot
        // skip cells.
        candidates = chain.lastElement()->neighbors;
    }
    GridElement* hit = nullptr;
    double nearest = std::numeric_limits<double>::infinity();
    for (GridElement* cell : candidates) {
        const double d = std::hypot(cell->_xTexture + gridCeilSize / 2 - point.x, cell->_yTexture + gridCeilSize / 2 - point.y);
        // The hit area is a circle, not the whole square: with a cell size of 80 the point must be
        // less than 40 from the centre. The corners hit nothing, which leaves room for diagonal
        // moves.
        if (d < gridCeilSize / 2 && d < nearest) {
            nearest = d;
            hit = cell;
        }
    }
    if (!hit || !hit->selectable()) return;

    auto& sound = SoundService::getInstance();
    if (chain.inRemoveList(hit)) {
        // Moving back onto the last but one cell undoes the last step. Any other cell already in
        // the chain is ignored, so a chain cannot cross itself.
        if (chain.count() > 1 && hit == chain.penultimateElement()) {
            sound.play(getSoundForSelect(2));
            if (const auto& item = chain.lastElement()->Item()) item->unselectItem();
            chain.removeLastElement();
            Selector::select();
        }
        return;
    }
    // An item that is falling, or about to, cannot join.
    if (hit->Item() && !settled(hit)) return;
    // The first cell skips checkForPush, which needs a last element to compare with.
    if (chain.count() == 0) {
        sound.play(getSoundForSelect());
        chain.add(hit);
        setColorBombExplodeColor();
        Selector::select();
        return;
    }
    if (!hit->Item() || !chain.lastElement()->Item() || !checkForPush(hit)) return;
    // Must run before the add, because it counts the joining cell itself as count + 1.
    playBoosterSound();
    sound.play(getSoundForSelect());
    chain.add(hit);
    // Read after the add, so that the direction is that of the step onto this cell.
    _lastSelectDirection = getLastDirection();
    setColorBombExplodeColor();
    Selector::select(hit);
}

// Decides whether a cell may follow the last one. Boxes, stone walls and keys can never follow,
// nor can a colour bomb follow them, so a chain begun on one of them does not grow.
bool Grid::checkForPush(GridElement* cell) {
    auto& chain = RemoveManager::getInstance();
    GridElement* lastCell = chain.lastElement();
    if (!cell || !cell->Item() || !lastCell || !lastCell->Item()) return false;
    const int h = cell->Item()->itemType, l = lastCell->Item()->itemType;
    if (h == ItemsCons::BOX) return false;
    if (h == ItemsCons::COLOR_BOMB && existanotherColorBomb(cell)) return false;
    if (l == ItemsCons::BOX && h == ItemsCons::COLOR_BOMB) return false;
    if (l == ItemsCons::STONE_WALL && h == ItemsCons::COLOR_BOMB) return false;
    if (h == ItemsCons::STONE_WALL) return false;
    if (h == ItemsCons::KEY) return false;
    if (l == ItemsCons::KEY && h == ItemsCons::COLOR_BOMB) return false;
    if (h == ItemsCons::COLOR_BOMB) return true;
    // The chain's plain colour: the last item in it that is not a colour bomb.
    int plain = 0;
    bool bomb = false;
    for (GridElement* x : chain.getAll()) {
        if (!x->Item()) continue;
        if (x->Item()->itemType == ItemsCons::COLOR_BOMB) bomb = true;
        else plain = x->Item()->itemType;
    }
    // After a colour bomb the chain keeps its colour: with items 2, 2, bomb only a 2 may follow. A
    // chain that holds just the bomb has plain 0 and takes any colour that got this far.
    if (l == ItemsCons::COLOR_BOMB && plain != 0 && plain == h) return true;
    if (l == ItemsCons::COLOR_BOMB && plain == 0 && bomb) return true;
    return h == l;
}

bool Grid::existanotherColorBomb(GridElement* cell) {
    for (GridElement* x : RemoveManager::getInstance().getAll())
        if (x != cell && x->Item() && x->Item()->itemType == ItemsCons::COLOR_BOMB) return true;
    return false;
}

// Gives the chain's bomb the type of the last other item. While the bomb is alone its explodeColor
// stays as it was.
void Grid::setColorBombExplodeColor() {
    const auto& cells = RemoveManager::getInstance().getAll();
    GridElement* bomb = nullptr;
    for (GridElement* x : cells)
        if (x->Item() && x->Item()->itemType == ItemsCons::COLOR_BOMB) {
            bomb = x;
            break;
        }
    if (!bomb) return;
    for (auto it = cells.rbegin(); it != cells.rend(); ++it)
        if (*it != bomb && (*it)->Item()) {
            bomb->Item()->explodeColor = (*it)->Item()->itemType;
            return;
        }
}

// Going back in a chain of 3 passes 2 and plays number 1, as the cell is removed only afterwards.
const SoundEntry& Grid::getSoundForSelect(int back) {
    const int length = RemoveManager::getInstance().count();
    int n = length > MAX_SELECT_SOUND ? MAX_SELECT_SOUND : length - back;
    if (n < 0) n = 0;
    // The result is dereferenced unchecked, so a sound must exist for each number from 0 to 14.
    return *SoundService::byName("SND_EL_SELECT" + std::to_string(n));
}

// Exact matches, so each sound marks the step that reaches the length and not the steps after it.
void Grid::playBoosterSound() {
    const int next = RemoveManager::getInstance().count() + 1;
    auto& sound = SoundService::getInstance();
    if (next == 7) sound.play(SoundService::SND_MATCH7);
    else if (next == 10) sound.play(SoundService::SND_MATCH10);
    else if (next == 14) sound.play(SoundService::SND_MATCH14);
}

std::string Grid::getLastDirection() {
    auto& chain = RemoveManager::getInstance();
    const GridElement* last = chain.lastElement();
    const GridElement* before = chain.penultimateElement();
    // With fewer than two cells the previous direction is kept.
    if (!last || !before) return _lastSelectDirection;
    if (last->_yTexture == before->_yTexture) return ItemsCons::BLASTER_HORIZONTAL;
    if (last->_xTexture == before->_xTexture) return ItemsCons::BLASTER_VERTICAL;
    return ItemsCons::DIAGONAL;
}

void Grid::unselectAll() {
    for (const auto& cell : gridCeils)
        if (cell->Item()) cell->Item()->unselectItem();
}

void Grid::showHidedElements() {
    for (const auto& cell : gridCeils)
        if (cell->isPlayable() && cell->Item()) cell->Item()->updateItemSkin();
}

void Grid::recheckEndGame() {
    for (const auto& cell : gridCeils)
        if (const auto item = cell->Item()) {
            // Cleared before stopFallen, which is called on the first item found only; a board
            // without items does nothing.
            lastStat = false;
            item->stopFallen();
            return;
        }
}

// ---- rewards --------------------------------------------------------------------------------

void Grid::createNewItem(int count) {
    GridElement* cell = getFreeItem();
    if (!cell || !cell->Item()) return;  // the reward is lost
    // Each missing limit has its own default. With 7, 10 and 14, a count of 6 gives nothing, 7 to
    // 9 the last drawn direction, 10 to 13 a bomb and 14 or more a colour bomb.
    const int line = _newItemDiap.size() > 0 ? _newItemDiap[0] : 7;
    const int bomb = _newItemDiap.size() > 1 ? _newItemDiap[1] : 10;
    const int colourBomb = _newItemDiap.size() > 2 ? _newItemDiap[2] : 14;
    if (count < line) return;
    SoundService::getInstance().play(SoundService::SND_BOOSTER_APPEAR);
    const auto& item = cell->Item();
    if (count < bomb) dropReward(cell, _lastSelectDirection, item->itemType);
    else if (count < colourBomb) dropReward(cell, ItemsCons::BLASTER_BOMB, item->itemType);
    else dropReward(cell, item->blaster, ItemsCons::COLOR_BOMB);
}

bool Grid::inChain(const GridElement* cell) const { return RemoveManager::getInstance().inRemoveList(cell); }

void Grid::dropReward(GridElement* cell, const std::string& kind, int itemType) {
    brolly::create(cell, kind, itemType);
}

}  // namespace tozzle
