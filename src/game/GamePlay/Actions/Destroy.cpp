/*
 * Resolves removals on the board in passes. Cells are first hidden with a reason; start() then
 * fires the blasters among the hidden items and returns, and runs again once the effects are over.
 * When nothing is left to fire, it walks the board to score, change or remove the hidden items,
 * counts the move and cleans up. Between passes the state lives in the items themselves
 * (visibility, removeWith, exploded) and in blastersOnStage, which holds the walk back until it is
 * empty.
 */
#include "game/GamePlay/Actions/Destroy.h"

#include <algorithm>
#include <stdexcept>

#include "game/Common/Utils/MathUtils.h"
#include "game/GamePlay/Actions/ItemExplosion.h"
#include "game/GamePlay/Actions/ItemPoints.h"
#include "game/GamePlay/Elements/Blasters/blasterBomb.h"
#include "game/GamePlay/Elements/Blasters/blasterColorBomb.h"
#include "game/GamePlay/Elements/Blasters/blasterCrossHorizontal.h"
#include "game/GamePlay/Elements/Blasters/blasterCrossVertical.h"
#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Elements/ItemSample.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/GridData.h"
#include "game/GamePlay/ItemsCons.h"
#include "game/GamePlay/RemoveManager.h"
#include "game/GamePlay/Selector.h"
#include "game/Services/SoundService.h"

namespace tozzle {

namespace {

// Empty before first use and after reset(). Code that may run after a reset tests this slot
// instead of calling getInstance(), which would make a new instance.
std::unique_ptr<Destroy>& slot() {
    static std::unique_ptr<Destroy> destroy;
    return destroy;
}

bool isBox(const ItemSample* item) { return item && !item->itemModification.empty() && item->itemModification[0] == 'b'; }

// Layers left of a box modification "b", n and an optional hit mark.
int boxLayers(const std::string& modification) {
    // Reads a single digit: "b3*" gives 3, a bare "b" gives 0.
    return modification.size() > 1 && modification[1] >= '0' && modification[1] <= '9' ? modification[1] - '0' : 0;
}

std::vector<GridElement*> orthogonal(GridElement* cell) {
    std::vector<GridElement*> out;
    for (GridElement* n : {cell->leftCeil, cell->rightCeil, cell->topCeil, cell->bottomCeil})
        if (n) out.push_back(n);
    return out;
}

}  // namespace

Destroy& Destroy::getInstance() {
    if (!slot()) slot().reset(new Destroy());
    return *slot();
}

void Destroy::reset() {
    // The effects still running belong to the board's effects layer; only the list goes.
    slot().reset();
}

Destroy::Destroy() {
    // getInstance() passes this check because the slot is filled only after the constructor
    // returns.
    if (slot()) throw std::logic_error(CONSTRUCTION_ERROR);
    _pointValor = POINT_VALOR * coefficient();
}

int Destroy::coefficient() {
    // Points count double once END_GAME is set. The board is asked for through currentInstance()
    // and may be null, which gives 1.
    auto grid = Grid::currentInstance();
    return grid && grid->END_GAME ? 2 : 1;
}

// ---- effects --------------------------------------------------------------------------------

void Destroy::addBlaster(const platform::DisplayObjectPtr& effect) {
    auto& list = getInstance().blastersOnStage;
    if (std::find(list.begin(), list.end(), effect) == list.end()) list.push_back(effect);
}

void Destroy::removeBlaster(const platform::DisplayObject* effect) {
    // An effect may end after reset(); there is no list to leave then, and none is created for it.
    if (!slot()) return;
    auto& list = slot()->blastersOnStage;
    list.erase(std::remove_if(list.begin(), list.end(), [effect](const auto& e) { return e.get() == effect; }),
               list.end());
}

bool Destroy::blastersRunning() { return slot() && !slot()->blastersOnStage.empty(); }

// ---- hiding ---------------------------------------------------------------------------------

void Destroy::hide(const std::vector<GridElement*>& cells, const std::string& reason, bool force) {
    auto grid = Grid::getInstance();
    // A chain shorter than removeMin is dropped: with removeMin 3 and two cells chosen, the chain
    // is emptied, the board's items are deselected and these cells stay visible, so they cost no
    // move.
    if (reason == SELECT && !force && RemoveManager::getInstance().count() < grid->removeMin) {
        RemoveManager::getInstance().resset();
        for (const auto& cell : grid->gridCeils)
            if (const auto& item = cell->Item()) {
                item->explodeColor = 0;
                item->unselectBlaster();
                item->unselectItem();
            }
        return;
    }
    for (GridElement* cell : cells) {
        auto item = cell ? cell->Item() : nullptr;
        if (!item || !item->visible()) continue;  // an item hidden already keeps its first reason
        item->setVisible(false);
        item->removeWith = reason;
        // The random delay, from 0 up to EXPLOSION_DELAY, staggers the explosions of cells hidden
        // together.
        ItemExplosion::create(cell, MathUtils::randomFraction() * EXPLOSION_DELAY);
    }
}

// ---- the pass -------------------------------------------------------------------------------

void Destroy::start(const std::vector<GridElement*>& cells, const std::string& reason) {
    auto grid = Grid::currentInstance();
    if (!grid) return;
    auto& self = getInstance();
    // Hidden now even while effects run: the pass that follows the last effect removes them.
    if (!cells.empty()) hide(cells, reason);
    if (!self.blastersOnStage.empty()) return;

    // Counted before the walk, which removes these items or clears their reason. If effects fire
    // first, the items stay hidden with their reason, so the resumed pass counts them again.
    int selected = 0;
    for (const auto& cell : grid->gridCeils)
        if (const auto& item = cell->Item(); item && !item->visible() && item->removeWith == SELECT) ++selected;

    // Stops here even if the effect has already ended, because its end then ran the walk and
    // counted the move in a nested pass; going on would do so twice.
    if (fireHiddenBlasters()) return;  // each effect resumes the pass when it finishes
    if (!slot() || Grid::currentInstance() != grid) return;

    removalWalk();
    // EXPLOSION is named outright because the walk may have emptied the cell, and for an empty
    // cell no other reason scores.
    for (GridElement* cell : self.grassDelayRemove) score(cell, EXPLOSION, 1);
    self.grassDelayRemove.clear();
    // Has to come before cleanUp(), which empties the chain whose length the reward is built from.
    countMove(selected);
    cleanUp();
}

// Fires what the hidden items carry and returns whether anything was started. An item fires at
// most once, guarded by its exploded flag.
bool Destroy::fireHiddenBlasters() {
    auto grid = Grid::getInstance();
    bool fired = false;
    // Index by index: an effect that ends at once resumes the pass from in here, and the
    // board's cells outlive it.
    for (std::size_t i = 0; i < grid->gridCeils.size(); ++i) {
        GridElement* cell = grid->gridCeils[i].get();
        auto item = cell->Item();
        if (!item || item->visible() || item->exploded) continue;
        GridElement* lender = item->transferedBlaster;
        // A copy, not a reference: the first of several effects below may resume the pass and
        // remove the lender's item before this text is read again.
        const std::string lent = lender && lender->Item() ? lender->Item()->blaster : "";
        // True when another item names this cell as its lender, meaning this cell's blaster goes
        // off over there.
        bool lendsToTheChainEnd = false;
        for (const auto& other : grid->gridCeils)
            if (other->Item() && other->Item() != item && other->Item()->transferedBlaster == cell) lendsToTheChainEnd = true;

        if (item->itemType == ItemsCons::COLOR_BOMB && item->explodeColor != 0) {
            // Set before the effect is created, since an effect that ends at once re-enters this
            // function and would find the item still unfired.
            item->exploded = true;
            fired = true;
            blasterColorBomb::create(cell);
        } else if (!lent.empty() && item->blaster.empty()) {
            item->exploded = true;
            fired = true;
            fire(cell, lent);
        } else if (!lent.empty()) {
            // An item with a blaster of its own and a lent one fires both lines, and a bomb on top
            // if the lent one is a bomb: three effects from one cell.
            item->exploded = true;
            fired = true;
            fire(cell, ItemsCons::BLASTER_HORIZONTAL);
            fire(cell, ItemsCons::BLASTER_VERTICAL);
            if (lent == ItemsCons::BLASTER_BOMB) fire(cell, ItemsCons::BLASTER_BOMB);
        } else if (lendsToTheChainEnd) {
            continue;  // it fires from the chain's end; the walk scores and removes it here
        } else if (!item->blaster.empty()) {
            item->exploded = true;
            fired = true;
            fire(cell, item->blaster);
        }
        if (!slot()) return true;  // the level went away under the effect
    }
    return fired;
}

void Destroy::fire(GridElement* cell, const std::string& kind) {
    // The first effect of a combination may already have led to the item's removal. An empty or
    // unknown kind starts nothing either.
    if (!cell->Item()) return;
    if (kind == ItemsCons::BLASTER_HORIZONTAL) blasterCrossHorizontal::create(cell);
    else if (kind == ItemsCons::BLASTER_VERTICAL) blasterCrossVertical::create(cell);
    else if (kind == ItemsCons::BLASTER_BOMB) blasterBomb::create(cell);
}

void Destroy::createNewBlaster(GridElement* cell, const std::string& direction) {
    auto item = cell ? cell->Item() : nullptr;
    if (!item || item->exploded) return;
    // Set even if the item carries no blaster, so fireHiddenBlasters() will pass over it from now
    // on.
    item->exploded = true;
    GridElement* lender = item->transferedBlaster;
    // A lent blaster takes precedence over the item's own and is fired as it is, without the turn
    // made below.
    if (lender && lender->Item()) {
        fire(cell, lender->Item()->blaster);
        return;
    }
    std::string kind = item->blaster;
    // A line blaster of the same kind as `direction` is turned: horizontal met by horizontal fires
    // vertically. Bombs stay bombs.
    if (direction == ItemsCons::BLASTER_HORIZONTAL && kind == ItemsCons::BLASTER_HORIZONTAL) kind = ItemsCons::BLASTER_VERTICAL;
    else if (direction == ItemsCons::BLASTER_VERTICAL && kind == ItemsCons::BLASTER_VERTICAL) kind = ItemsCons::BLASTER_HORIZONTAL;
    fire(cell, kind);
}

// ---- the removal walk -----------------------------------------------------------------------

void Destroy::removalWalk() {
    auto grid = Grid::getInstance();
    // Chain cells come first, in chain order, then the rest of the board, with no cell twice. The
    // order matters for points, as the value per item rises along the walk, and for watering.
    std::vector<GridElement*> order;
    for (GridElement* cell : RemoveManager::getInstance().getAll())
        if (std::find(order.begin(), order.end(), cell) == order.end()) order.push_back(cell);
    for (const auto& cell : grid->gridCeils)
        if (std::find(order.begin(), order.end(), cell.get()) == order.end()) order.push_back(cell.get());

    for (GridElement* cell : order) {
        auto item = cell->Item();
        if (!item || item->visible()) continue;
        // Done before the modification is examined: a can that waters a tree loses its "k" and is
        // removed below like a plain item, while one that finds no tree scores, stays and is shown
        // again.
        if (item->itemModification == "k" && item->removeWith == SELECT) water(cell);
        // Called once per item because it also turns the grass to plain; a second call would
        // return false and lose the double points.
        const int g = checkIfGrass(cell) ? 2 : 1;

        // An item marked "i" absorbs the hit: stones and boxes beside it are not touched.
        if (item->itemModification != "i") {
            if (item->itemType == ItemsCons::STONE_WALL) {
                removeStone(cell);
            } else {
                for (GridElement* n : orthogonal(cell))
                    if (n->Item() && n->Item()->itemType == ItemsCons::STONE_WALL && ItemsCons::inActiveZone(n)) removeStone(n);
            }
            if (cell->Item() == item && item->itemType == ItemsCons::BOX) {
                removeBox(cell);
            } else if (item->itemType != ItemsCons::STONE_WALL) {
                for (GridElement* n : orthogonal(cell))
                    if (isBox(n->Item().get()) && ItemsCons::inActiveZone(n)) removeBox(n, true);
            }
        }
        // The stone or box branch above may have scored and removed the item already; going on
        // would score it a second time.
        if (cell->Item() != item) continue;

        item->unselectItem();
        bool stays = true;
        if (item->itemModification.empty()) {
            score(cell, "", g);
            stays = false;
        } else if (item->itemModification == "i") {
            // The first hit only takes the "i" off and leaves the item on the board; the tractor
            // removes it in the same go, for double points.
            item->itemModification.clear();
            const bool tractor = item->removeWith == BST_TRACTOR;
            score(cell, "", tractor ? 2 : 1);
            stays = !tractor;
        } else {
            score(cell, "", 1);
        }
        if (!stays) {
            removeItem(cell);
            continue;
        }
        item->unselectBlaster();
        // Without the reason cleared and the item made visible, the next pass would take it for a
        // hidden one and hit it again.
        item->removeWith.clear();
        item->setVisible(true);
        item->updateItemSkin();
    }
}

// Looks along the chain for a tree of the can's colour and waters at most one.
void Destroy::water(GridElement* can) {
    auto grid = Grid::getInstance();
    const int colour = can->Item()->itemType;
    for (GridElement* cell : RemoveManager::getInstance().getAll()) {
        const auto& tree = cell->Item();
        if (!tree || tree->itemModification != "t" || tree->itemType != colour) continue;
        // A tree the walk has already passed is visible again and has no reason, so the tree has
        // to come after the can in the walk.
        if (tree->visible() || tree->removeWith != SELECT) return;  // the first tree decides
        // "t0" no longer equals "t", so a second can in the chain skips this tree and looks for
        // the next.
        tree->itemModification = "t0";
        tree->updateItemSkin();
        can->Item()->itemModification.clear();
        grid->gridData->setWateringTrees(grid->gridData->wateringTrees() + 1);
        return;
    }
}

bool Destroy::checkIfGrass(GridElement* cell) {
    if (!cell || cell->_ceilType != GridElement::GRASS) return false;
    // The type changes before the count goes up, so one patch of grass is counted only once
    // however often the cell is hit.
    cell->_ceilType = GridElement::PLAIN;
    cell->updateBackGroundCeil();
    auto& data = *Grid::getInstance()->gridData;
    data.setBreakGrass(data.breakGrass() + 1);
    return true;
}

void Destroy::removeStone(GridElement* cell) {
    auto item = cell->Item();
    if (!item) return;
    // A stone still visible was hit from beside; a hidden one got its explosion in hide().
    if (item->visible()) ItemExplosion::create(cell, 0);
    SoundService::getInstance().play(SoundService::SND_OBSTACLE_V2);
    // No reason on the item means a neighbour's removal hit it, which scores as an explosion;
    // otherwise the empty text makes calculatePoints() use the item's own reason.
    score(cell, item->removeWith.empty() ? EXPLOSION : "", 1);
    auto& data = *Grid::getInstance()->gridData;
    data.setBreakWalls(data.breakWalls() + 1);
    cell->updateBackGroundCeil();
    removeItem(cell);
}

void Destroy::removeBox(GridElement* cell, bool throughNeighbour) {
    auto item = cell->Item();
    if (!item) return;
    SoundService::getInstance().play(SoundService::SND_OBSTACLE_V2);
    score(cell, item->removeWith.empty() ? EXPLOSION : "", 1);
    if (item->itemModification == "b0") {
        removeItem(cell);
        return;
    }
    ItemExplosion::create(cell, 0);
    const std::string& mod = item->itemModification;
    // Reading the last character relies on the text not being empty, which isBox() ensures for the
    // neighbour path.
    if (!throughNeighbour || mod.back() == '*') return;  // one layer a pass at most
    // "b2" becomes "b1*" and the box stays; a second neighbour in the same pass sees the mark and
    // takes no layer, and cleanUp() leaves "b1". "b1" becomes "b0*" and the box is removed.
    const int layers = std::max(0, boxLayers(mod) - 1);
    item->itemModification = 'b' + std::to_string(layers);
    item->itemModification += '*';
    if (layers == 0) {
        removeItem(cell);
        return;
    }
    item->setVisible(true);
    item->updateItemSkin();
}

void Destroy::removeItem(GridElement* cell) {
    // This copy of the pointer keeps the item alive after the cell lets go of it, until it has
    // left its parent.
    auto item = cell->Item();
    if (!item) return;
    cell->setItem(nullptr);
    item->removeFromParent(true);
}

// ---- points ---------------------------------------------------------------------------------

int Destroy::calculatePoints(GridElement* cell, const std::string& reason, int factor) {
    auto& self = getInstance();
    const auto& item = cell ? cell->Item() : nullptr;
    // Only a hit beside a removal scores on a cell left empty (the tractor's cleared grass).
    if (!cell || (!item && reason != EXPLOSION)) return 0;
    const int c = coefficient();
    // An empty reason falls back on the one the item was hidden with. A reason that matches no
    // branch below gives 0 points.
    const std::string& why = reason.empty() ? item->removeWith : reason;
    int points = 0;
    if (why == EXPLOSION || why == BLASTER || why == BST_HAMMER || why == BST_TRACTOR) {
        points = POINT_VALOR * c * factor;
    } else if (why == SELECT) {
        if (item->blaster == ItemsCons::BLASTER_HORIZONTAL || item->blaster == ItemsCons::BLASTER_VERTICAL ||
            item->blaster == ItemsCons::BLASTER_BOMB) {
            points = BLASTER_POINTS * c * factor;
        } else if (item->itemType == ItemsCons::COLOR_BOMB) {
            points = COLOR_BOMB_POINTS * c * factor;
        } else {
            // The value rises before every fourth, seventh and further third item: with a base P,
            // items 1 to 3 give P, 4 to 6 give 2P and 7 to 9 give 3P. Grass adds a fixed bonus
            // here in place of doubling.
            if (self._multiplyCoef > 0 && self._multiplyCoef % 3 == 0) self._pointValor += POINT_VALOR * c;
            ++self._multiplyCoef;
            points = self._pointValor + (factor != 1 ? GRASS_BONUS : 0);
        }
    }
    auto& data = *Grid::getInstance()->gridData;
    data.setPoints(data.points() + points);
    return points;
}

void Destroy::score(GridElement* cell, const std::string& reason, int factor) {
    if (!cell || (!cell->Item() && reason != EXPLOSION)) return;
    // Shown before the item goes, so the digits take its colour.
    ItemPoints::create(cell, calculatePoints(cell, reason, factor));
}

// ---- the move -------------------------------------------------------------------------------

void Destroy::countMove(int selected) {
    auto grid = Grid::getInstance();
    // A pass without enough chosen items, such as one set off by a booster alone, costs no move
    // and earns no reward; neither does one after END_GAME is set.
    if (grid->END_GAME || selected < grid->removeMin) return;
    grid->gridData->setMoves(grid->gridData->moves() - 1);
    grid->createItemBoofer.push_back(Grid::Reward{RemoveManager::getInstance().count()});
    grid->showTutorial();
    bool willFall = false;
    for (const auto& cell : grid->gridCeils)
        if (cell->checkPosition()) willFall = true;
    // With no cell about to fall, the end of the game is checked from here.
    if (!willFall) grid->recheckEndGame();
}

void Destroy::cleanUp() {
    // Looked up afresh, since countMove() has just called into the board.
    auto grid = Grid::currentInstance();
    if (!grid || !slot()) return;
    // Takes the hit marks off, so that a box can lose its next layer in the next pass.
    for (const auto& cell : grid->gridCeils)
        if (const auto& item = cell->Item(); isBox(item.get()) && item->itemModification.back() == '*')
            item->itemModification.pop_back();
    Selector::removeBoosterSelector();
    Selector::removeTransferedBlaster();
    auto& chain = RemoveManager::getInstance();
    chain.resset();
    chain.awaitingResolution = false;
    grid->startSelect = false;
    auto& self = getInstance();
    // Ends the rising streak, so the next chain starts at the base value, with the coefficient
    // read again in case END_GAME has changed.
    self._pointValor = POINT_VALOR * coefficient();
    self._multiplyCoef = 0;
}

}  // namespace tozzle
