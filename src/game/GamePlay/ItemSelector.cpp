/*
 * Feeds touches to the grid, releases the drawn chain cell by cell and spreads blaster previews
 * over the board. When a touch ends, the chain is copied into the RemoveManager's explodeStock,
 * hineDelay drains that queue on the gameplay juggler, and Destroy::start takes over once it is
 * empty. Previews are a mutual recursion: checkCombnation picks directions, the activateBlaster
 * methods visit cells, and reach marks a cell before handing it back to checkCombnation. The
 * shared mark set ends that recursion, so it must be cleared before a preview is drawn afresh.
 */
#include "game/GamePlay/ItemSelector.h"

#include "game/GamePlay/Actions/Destroy.h"
#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Elements/ItemSample.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/ItemsCons.h"
#include "game/GamePlay/RemoveManager.h"
#include "game/GamePlay/Selector.h"
#include "game/Ui/gameplay/GamePlayFrontLayer.h"
#include "game/Ui/gameplay/controls/BoostersControl.h"
#include "platform/display/Juggler.h"

namespace tozzle {

namespace {

bool isLine(const std::string& kind) { return kind == ItemsCons::BLASTER_HORIZONTAL || kind == ItemsCons::BLASTER_VERTICAL; }

// Any kind other than the horizontal one gives horizontal, so callers test isLine first.
std::string across(const std::string& kind) {
    return kind == ItemsCons::BLASTER_HORIZONTAL ? ItemsCons::BLASTER_VERTICAL : ItemsCons::BLASTER_HORIZONTAL;
}

// The preview of a blaster of that kind on the cell; none for no kind.
void preview(GridElement* cell, const std::string& kind) {
    if (kind == ItemsCons::BLASTER_HORIZONTAL) ItemSelector::activateBlasterHor(cell);
    else if (kind == ItemsCons::BLASTER_VERTICAL) ItemSelector::activateBlasterVert(cell);
    else if (kind == ItemsCons::BLASTER_BOMB) ItemSelector::activateBlasterBomb(cell);
}

}  // namespace

// Holds bare item addresses that are compared and not dereferenced; the set keeps no item alive.
std::unordered_set<const ItemSample*>& ItemSelector::marks() {
    static std::unordered_set<const ItemSample*> marked;
    return marked;
}

// ---- touches --------------------------------------------------------------------------------

bool ItemSelector::isBusy() {
    auto& chain = RemoveManager::getInstance();
    // The queue is already empty when Destroy::start is called, so awaitingResolution has to cover
    // the time from there to the end of the resolution.
    return Destroy::blastersRunning() || !chain.explodeStock.empty() || chain.awaitingResolution;
}

void ItemSelector::selectItems(const platform::Touch& touch) {
    if (isBusy()) return;
    auto grid = Grid::getInstance();
    // A booster dragged from the bar owns the board until it is dropped.
    if (auto* front = grid->frontLayer(); front && front->boosters() && front->boosters()->productIcon) return;
    switch (touch.phase) {
        case platform::TouchPhase::Began:
            if (grid->uiTutotial) RemoveManager::getInstance().resset();
            unselectAll();
            grid->startSelect = true;
            grid->beginSelect(touch.getLocation(grid.get()));
            break;
        case platform::TouchPhase::Ended:
            Selector::blockAnotherItems(false);
            grid->startSelect = false;
            endSelect();
            grid->showHidedElements();
            break;
        case platform::TouchPhase::Moved:
            // Moves count only after an accepted Began, so a finger already down when the board
            // stops being busy cannot start a chain halfway.
            if (grid->startSelect) grid->beginSelect(touch.getLocation(grid.get()));
            break;
        default:
            break;
    }
}

void ItemSelector::unselectAll() { Grid::getInstance()->unselectAll(); }

void ItemSelector::endSelect() {
    auto& chain = RemoveManager::getInstance();
    // A copy in drawn order: the chain itself stays whole while the queue is drained. An empty
    // chain leads straight to Destroy::start.
    for (GridElement* cell : chain.getAll()) chain.explodeStock.push_back(cell);
    chain.awaitingResolution = true;
    hineDelay();
}

// Each pass hides one cell and books the next, also after the last one. Three cells are hidden at
// 0, 0.05 and 0.10 s, and Destroy::start follows at 0.15 s.
void ItemSelector::hineDelay() {
    auto& chain = RemoveManager::getInstance();
    if (chain.explodeStock.empty()) {
        Destroy::start();
        return;
    }
    Destroy::hide({chain.explodeStock.front()}, Destroy::SELECT);
    chain.explodeStock.pop_front();
    Grid::getInstance()->gameplayJuggler->delayCall([] { hineDelay(); }, HIDE_STEP);
}

// ---- previews -------------------------------------------------------------------------------

void ItemSelector::mark(GridElement* cell) {
    const auto& item = cell ? cell->Item() : nullptr;
    if (!item) return;
    item->setChecked();
    marks().insert(item.get());
}

bool ItemSelector::isMarked(const GridElement* cell) {
    const auto& item = cell ? cell->Item() : nullptr;
    return item && (item->boosterSelector || marks().count(item.get()));
}

void ItemSelector::clearMarks() { marks().clear(); }

// Without a blaster of its own the cell previews the transferred kind, if any. Two lines make a
// cross, a line and a bomb give the surrounding cells plus the line, and two bombs give the
// surrounding cells once.
void ItemSelector::checkCombnation(GridElement* cell, const std::string& reachedBy, const std::string& transferred) {
    const auto& item = cell ? cell->Item() : nullptr;
    if (!item) return;
    // Taken by value, because own is still read after blasterReverse has been called on the item.
    const std::string own = item->blaster;
    if (own.empty()) {
        preview(cell, transferred);
        return;
    }
    if (!transferred.empty()) {
        if (isLine(own) && isLine(transferred)) {
            if (own == transferred) item->blasterReverse(across(own));
            activateBlasterHor(cell);
            activateBlasterVert(cell);
        } else if (isLine(own)) {
            activateBlasterBomb(cell);
            preview(cell, own);
        } else {
            activateBlasterBomb(cell);
            if (isLine(transferred)) preview(cell, transferred);
        }
        return;
    }
    // A line hit along its own direction would cover the same cells again, so it turns: a "hor"
    // blaster reached by a "hor" line previews "vert".
    if (!reachedBy.empty() && reachedBy == own && isLine(own)) {
        item->blasterReverse(across(own));
        preview(cell, across(own));
        return;
    }
    preview(cell, own);
}

void ItemSelector::reach(GridElement* from, GridElement* cell, const std::string& reachedBy) {
    const auto& item = cell->Item();
    if (cell == from || !item || RemoveManager::getInstance().inRemoveList(cell) || isMarked(cell) ||
        ItemsCons::unkilled(item->itemType) || !ItemsCons::inActiveZone(cell))
        return;
    // Marking comes before the recursion; otherwise two blasters that reach each other would call
    // back and forth without end.
    mark(cell);
    checkCombnation(cell, reachedBy);
}

void ItemSelector::activateBlasterHor(GridElement* cell) {
    for (const auto& other : Grid::getInstance()->gridCeils)
        if (other->row() == cell->row()) reach(cell, other.get(), ItemsCons::BLASTER_HORIZONTAL);
}

void ItemSelector::activateBlasterVert(GridElement* cell) {
    for (const auto& other : Grid::getInstance()->gridCeils)
        if (other->column() == cell->column()) reach(cell, other.get(), ItemsCons::BLASTER_VERTICAL);
}

// Passes an empty reachedBy, so a line blaster hit by a bomb keeps its own direction.
void ItemSelector::activateBlasterBomb(GridElement* cell) {
    for (GridElement* n : cell->neighbors) reach(cell, n, "");
}

void ItemSelector::hintVertical(GridElement* cell) {
    if (cell) activateBlasterVert(cell);
}

void ItemSelector::hintHorizontal(GridElement* cell) {
    if (cell) activateBlasterHor(cell);
}

}  // namespace tozzle
