/*
 * Builds a level's cells, places the board on the stage and keeps it running frame by frame.
 * initGrid has to run first, since updateView returns until the clock exists. updateView works out
 * the scale and the scroll limits, checkUpper1003Item picks finalGridY between them, and
 * updateCeils starts a tween whenever y differs from that target, then refills the empty cells.
 * When the tween ends, onScrollEnd schedules redeliver, which replaces specials that the scroll
 * carried out of the active zone.
 */
#include "game/GamePlay/Grid.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Utils/MathUtils.h"
#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Elements/ItemSample.h"
#include "game/GamePlay/GeneratorsManager.h"
#include "game/GamePlay/GridData.h"
#include "game/GamePlay/ItemsCons.h"
#include "game/GamePlay/NeighborManager.h"
#include "game/Ui/gameplay/GamePlayBackLayer.h"
#include "game/Ui/gameplay/GamePlayFrontLayer.h"
#include "platform/display/Engine.h"
#include "platform/display/Stage.h"
#include "platform/display/Transitions.h"
#include "platform/display/ViewMode.h"
#include "platform/display/ViewModeEvent.h"

namespace tozzle {

namespace {

// One storage for both accessors, the constructor's check and dispose. It is created at first use,
// so it does not depend on the order of static initialisation.
std::shared_ptr<Grid>& slot() {
    static std::shared_ptr<Grid> grid;
    return grid;
}

constexpr double SHAKE_TIME = 0.7;
constexpr double SHAKE_REACH = 8;  // stage units each way
constexpr int WALL_WINDOW_ROW = 6;  // the topmost wall is shown in the window's seventh row

double scaled(double designUnits) { return AppConfig::resourceSize().scaleFactorMultiplier(designUnits); }

}  // namespace

std::shared_ptr<Grid> Grid::getInstance() {
    // The slot is filled only after the constructor returns, so the constructor's own check
    // passes, and currentInstance() still gives none while the board is being constructed.
    if (!slot()) slot() = std::shared_ptr<Grid>(new Grid());
    return slot();
}

std::shared_ptr<Grid> Grid::currentInstance() { return slot(); }

Grid::Grid() {
    if (slot()) throw std::logic_error(CONSTRUCTION_ERROR);
    gridData = std::make_shared<GridData>();
    gridCeilSize = scaled(CELL_SIZE);
    gridLayer = std::make_shared<platform::Sprite>();
    addEventListener(platform::ViewModeEvent::VIEWMODE_CHANGE, [this](platform::Event& e) { updateView(e); });
    initTime = static_cast<int>(std::floor(AppConfig::currentTime()));
    // The map holds booster_1 to booster_5 from the start, with zero counts for those never used.
    for (int i = 1; i <= 5; ++i) boosterUsed["booster_" + std::to_string(i)] = BoosterCount{};
}

Grid::~Grid() = default;

// ---- set-up ---------------------------------------------------------------------------------

void Grid::initGrid(const pugi::xml_node& level, const std::string& runedFromValue) {
    runedFrom = runedFromValue;
    _newItemDiap = {7, 10, 14};
    // A level starts from its own seed state: no colour of a previous level steers its draws.
    ItemSample::prevItemType = 0;

    // The model comes first because the number of cells below derives from its row count.
    gridData->init(level);

    gameplayJuggler = std::make_shared<platform::Juggler>();
    if (auto* engine = platform::Engine::current()) engine->juggler().add(gameplayJuggler);

    itemLayer = std::make_shared<platform::Sprite>();
    animationLayer = std::make_shared<platform::Sprite>();
    sfxLayer = std::make_shared<platform::Sprite>();
    addChild(gridLayer);
    addChild(itemLayer);
    addChild(animationLayer);
    addChild(sfxLayer);

    const int cells = GridData::COLUMNS * gridData->rowCount();
    gridCeils.reserve(cells);
    // Cells are made row by row: index COLUMNS is the first cell of the second row, at x 0 and y
    // one cell size. The other code relies on this order when it scans from the top.
    for (int i = 0; i < cells; ++i)
        gridCeils.push_back(std::make_shared<GridElement>(gridCeilSize * (i % GridData::COLUMNS),
                                                          gridCeilSize * (i / GridData::COLUMNS), i));

    // Neighbour links, edge rows and generator flags are set before the first item is added, and
    // the frame listener comes after the items, so no refill step meets a half-built board.
    NeighborManager::addNeighborsToCeils(gridCeils, gridCeilSize);
    lastRow = NeighborManager::getLastRow(gridCeils);
    topRow = NeighborManager::getTopRow(gridCeils);
    GeneratorsManager::setGenerators(gridCeils);

    for (auto& cell : gridCeils) cell->addItem();

    addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event& e) { updateCeils(e); });
    initMoves();
    initUI2();
}

// ---- layout ---------------------------------------------------------------------------------

bool Grid::isTall() const { return gridData->rowCount() > VISIBLE_ROWS; }

Grid::Extent Grid::getGridW() const { return playableExtent(&GridElement::_xTexture); }

Grid::Extent Grid::getGridH() const { return playableExtent(&GridElement::_yTexture); }

// The member pointer selects the axis, so both extents share one scan. Playable cells with x from
// 160 to 640 and a cell size of 160 give min 160, max 640 and valor 640. Without playable cells
// all three stay 0.
Grid::Extent Grid::playableExtent(const double GridElement::*coordinate) const {
    Extent e;
    bool any = false;
    for (const auto& cell : gridCeils) {
        if (!cell->isPlayable()) continue;
        const double v = (*cell).*coordinate;
        // The first playable cell seeds both limits. Comparing with the default 0 instead would
        // hold min at 0 on a board whose first column is all holes.
        e.min = any ? std::min(e.min, v) : v;
        e.max = any ? std::max(e.max, v) : v;
        any = true;
    }
    if (any) e.valor = e.max + gridCeilSize - e.min;
    return e;
}

void Grid::updateView(platform::Event& event) {
    if (!gameplayJuggler) return;  // not built yet
    // An event that carries no mode falls back on the stage's mode. Anything but PORTRAIT, an
    // empty mode included, is laid out as landscape.
    std::string mode = platform::viewModeOf(event);
    if (mode.empty() && stage()) mode = stage()->viewMode();
    const bool landscape = mode != platform::ViewMode::PORTRAIT;

    // A new layout starts the scroll over from the low start position.
    if (gridTween) {
        // The old tween aims at a limit of the old layout and would go on writing y. Clearing the
        // handle also lets updateCeils start a new scroll.
        gameplayJuggler->remove(gridTween);
        gridTween.reset();
    }

    const Extent w = getGridW(), h = getGridH();
    const double stageW = AppConfig::stageWidth(), stageH = AppConfig::stageHeight();
    const double c = gridCeilSize, m = scaled(MARGIN);
    const bool tall = isTall();

    setScale(1);
    // The pivot is the middle of the playable extent, so holes along an edge do not push the board
    // off centre: min 160 and valor 640 give 480.
    setPivotX(w.valor / 2 + w.min);
    setPivotY(h.valor / 2 + h.min);
    setPosition(stageW / 2, stageH / 2);

    // Fit, never enlarging; both axes take the same scale.
    double s = 1;
    // A tall board scrolls, so its height does not limit the scale; its width plus one cell is
    // held against the stage height. With width 1280, cell 160, margin 16 and stage height 816 the
    // scale is (816 - 16 - 160) / 1280 = 0.5. The tests for a positive extent prevent a division
    // by zero.
    if (landscape && tall) {
        if (w.valor > 0 && w.valor + c > stageH - m) s = (stageH - m - c) / w.valor;
    } else if (landscape) {
        if (h.valor > 0 && h.valor > stageH - m) s = (stageH - m) / h.valor;
    } else {
        if (w.valor > 0 && w.valor > stageW - m) s = (stageW - m) / w.valor;
    }
    setScale(s);

    if (tall) {
        // Continuing with those numbers and 12 rows (pivot 960): corection is (816 - 640 - 80 -
        // 16) / 2 = 40, y starts at 320, maxGridY is 480 + 8 + 40 = 528 and minGridY is 528 - 960
        // + 720 = 288. The window runs from 48 to 768, and at 288 the last row ends exactly at
        // 768.
        corection = (stageH - w.valor * s - c * s - m) / 2;
        setY(stageH - pivotY() * s - m);
        maxGridY = pivotY() * s + m / 2 + corection;
        minGridY = maxGridY - h.valor * s + (stageH - m - 2 * corection);
        finalGridY = minGridY;
        const double windowTop = corection + m / 2, windowHeight = VISIBLE_ROWS * c * s;
        // What counts as in play is what the window shows: its bottom edge, whatever the
        // playable width that placed the window.
        maxVisibleY = windowTop + windowHeight;
        // The clip sits on the parent because the board moves while the window stays still; a clip
        // on the board would scroll along with it.
        if (auto* holder = dynamic_cast<platform::Sprite*>(parent()))
            holder->setClipRect(platform::Rectangle{0, windowTop, stageW, windowHeight});
        showSplitClouds(windowHeight + scaled(CLOUD_MARGIN));
    } else {
        maxVisibleY = maxGridY = stageH;
        minGridY = 0;
        corection = 0;
        // Target and position are equal, so updateCeils starts no scroll for a board that fits.
        finalGridY = y();
    }

    // Needs the limits set above, since it clamps to them. For a tall board it replaces the
    // provisional finalGridY.
    checkUpper1003Item();
    gameplayJuggler->delayCall([this] { placeTutorial(); }, TUTORIAL_REPLACE_DELAY);
    // A board already at its target gets no scroll and so no onScrollEnd; the same start-up steps
    // run here instead. showFirstTut lets only the first of the two places show the tutorial.
    if (y() == finalGridY) {
        startIdleAnimations();
        if (!showFirstTut) {
            showFirstTut = true;
            showTutorial();
        }
    }
}

void Grid::checkUpper1003Item() {
    if (!isTall()) return;
    const GridElement* wall = nullptr;
    // The cells are in row order, so the first wall found lies in the topmost row that has one.
    for (const auto& cell : gridCeils)
        if (cell->Item() && cell->Item()->itemType == ItemsCons::STONE_WALL) {
            wall = cell.get();
            break;
        }
    const double s = scaleY();
    // With maxGridY 528, minGridY 288, cell 160 and scale 0.5, a wall in row 8 (y 1280) gives 528
    // - 640 + 480 = 368. A wall in row 3 gives 768, which the clamp cuts to 528, so the board
    // never scrolls past its top rows.
    const double target = wall ? maxGridY - wall->_yTexture * s + WALL_WINDOW_ROW * gridCeilSize * s : minGridY;
    finalGridY = std::clamp(target, minGridY, maxGridY);
}

// ---- per frame ------------------------------------------------------------------------------

void Grid::updateCeils(platform::Event&) {
    // A set gridTween means a scroll is under way. Until it is reset no second one starts, even if
    // finalGridY changes; the next frame after arrival picks up the new target.
    if (!gridTween && y() != finalGridY) {
        // The specials in the active zone are noted before the board moves, because afterwards
        // nothing would tell which of them the scroll carried out.
        itemsForMoveDown.clear();
        for (const auto& cell : gridCeils) {
            const auto& item = cell->Item();
            if (item && ItemsCons::inActiveZone(cell.get()) &&
                (!item->blaster.empty() || item->itemType == ItemsCons::COLOR_BOMB))
                itemsForMoveDown.push_back(item);
        }
        const double target = finalGridY;
        // The duration follows the distance, so the speed stays the same: from 320 to 288 at 250
        // units a second takes 0.128 s.
        gridTween = gameplayJuggler->tween(std::static_pointer_cast<Grid>(shared_from_this()),
                                           std::abs(y() - target) / speed);
        gridTween->animate(platform::Tween::Property::Y, target);
        gridTween->setOnComplete([this, target] {
            setY(target);  // exactly, so the next frame sees the board arrived
            onScrollEnd();
        });
    }

    // The list is a snapshot: a cell that loses its item during this frame's updates is not in it
    // and waits for the next frame.
    std::vector<GridElement*> empty;
    for (const auto& cell : gridCeils)
        if (cell->isPlayable() && !cell->Item()) empty.push_back(cell.get());
    for (const auto& cell : gridCeils)
        if (cell->Item()) cell->Item()->updateStoneShadows();
    // Bottom row first, so an item moves at most one row a frame.
    std::stable_sort(empty.begin(), empty.end(),
                     [](const GridElement* a, const GridElement* b) { return MathUtils::compareFunc(a, b) < 0; });
    for (GridElement* cell : empty) cell->updateCeil();
}

void Grid::onScrollEnd() {
    reshuffleCheck();
    startIdleAnimations();
    gridTween.reset();
    if (!showFirstTut) {
        showFirstTut = true;
        showTutorial();
    }
    // Cancelling first leaves at most one re-delivery pending, counted from the latest arrival.
    stopObjectTw.cancel();
    if (auto* engine = platform::Engine::current())
        stopObjectTw = engine->juggler().delayCall([this] { redeliver(); }, REDELIVERY_DELAY);
}

void Grid::redeliver() {
    for (const auto& item : itemsForMoveDown) {
        // The list shares ownership, so an item may have left the board since the scroll began. It
        // counts as present only if its cell still holds this very item and it is visible.
        const bool onBoard = item->_ceil && item->_ceil->Item() == item && item->visible();
        const bool special = !item->blaster.empty() || item->itemType == ItemsCons::COLOR_BOMB;
        if (!onBoard || !special || ItemsCons::inActiveZone(item->_ceil)) continue;
        GridElement* cell = getFreeItem();
        if (item->itemType == ItemsCons::COLOR_BOMB) {
            if (cell) dropReward(cell, "", ItemsCons::COLOR_BOMB);
            // A colour bomb has no colour of its own to return to, so it becomes a random item of
            // the level. A blaster item keeps its type and loses only the blaster.
            const auto& colours = gridData->itemInGame;
            item->setType(GridData::toInt(colours[MathUtils::randomInt(0, static_cast<int>(colours.size()))]));
        } else {
            if (cell) dropReward(cell, item->blaster, item->itemType);
            item->blaster.clear();
        }
        item->updateItemSkin();
    }
    itemsForMoveDown.clear();
}

bool Grid::ifStageStable() const {
    for (const auto& cell : gridCeils)
        if (cell->Item() && cell->Item()->onTweenDown) return false;
    return true;
}

int Grid::keyOnStage() const {
    int keys = 0;
    for (const auto& cell : gridCeils)
        if (cell->Item() && cell->Item()->itemType == ItemsCons::KEY) ++keys;
    return keys;
}

void Grid::badabum() {
    // Each jolt is measured from this saved position, so offsets do not add up, and the end of the
    // tween restores it exactly.
    const double homeX = x(), homeY = y();
    auto tween = gameplayJuggler->tween(std::static_pointer_cast<Grid>(shared_from_this()), SHAKE_TIME);
    int updates = 0;
    tween->setOnUpdate([this, homeX, homeY, updates]() mutable {
        // Only updates 0, 3, 6 and so on move the board; the counter lives in the closure, which
        // is why the lambda is mutable.
        if (updates++ % 3 != 0) return;
        // A random fraction of 0 gives an offset of +8, 0.25 gives +4 and 0.5 gives 0.
        setPosition(homeX + SHAKE_REACH - 2 * SHAKE_REACH * MathUtils::randomFraction(),
                    homeY + SHAKE_REACH - 2 * SHAKE_REACH * MathUtils::randomFraction());
    });
    tween->setOnComplete([this, homeX, homeY] { setPosition(homeX, homeY); });
}

// ---- rewards --------------------------------------------------------------------------------

GridElement* Grid::getFreeItem() {
    // Queued cells are handed out in order, once each, without the checks that the random choice
    // below applies.
    if (!freeItempPredefinite.empty()) {
        GridElement* cell = freeItempPredefinite.front();
        freeItempPredefinite.pop_front();
        return cell;
    }
    // Besides plain items in view, the test asks that the item is not in the chain being drawn,
    // carries no modification and is not being transformed.
    std::vector<GridElement*> candidates;
    for (const auto& cell : gridCeils) {
        const auto& item = cell->Item();
        if (item && !inChain(cell.get()) && item->blaster.empty() && item->itemModification.empty() &&
            item->itemType <= 1000 && !item->onTransform && ItemsCons::inActiveZone(cell.get()))
            candidates.push_back(cell.get());
    }
    // A random index needs at least one candidate, and callers have to handle the null.
    if (candidates.empty()) return nullptr;
    return candidates[MathUtils::randomInt(0, static_cast<int>(candidates.size()))];
}

// ---- disposal -------------------------------------------------------------------------------

void Grid::dispose() {
    if (isDisposed()) return;
    auto keepAlive = shared_from_this();  // the singleton may hold the last reference
    stopObjectTw.cancel();
    // The level's resolver and chain go first, so nothing of them outlives the board; then
    // the tutorial step and the notices on screen.
    disposeMoves();
    disposeNotices();
    gridData->dispose();
    if (uiBackLayer) uiBackLayer->removeFromParent(true);
    if (uiFrontLayer) uiFrontLayer->removeFromParent(true);
    uiBackLayer.reset();
    uiFrontLayer.reset();
    // The clock is emptied while the cells still exist, because its callbacks capture this board
    // and work on its items.
    if (gameplayJuggler) {
        gameplayJuggler->purge();
        if (auto* engine = platform::Engine::current()) engine->juggler().remove(gameplayJuggler);
    }
    gridTween.reset();
    itemsForMoveDown.clear();
    // This queue and the two row lists hold raw pointers to cells owned by gridCeils, so they are
    // emptied before the cells go.
    freeItempPredefinite.clear();
    lastRow.clear();
    topRow.clear();
    for (auto& cell : gridCeils) cell->dispose();
    gridCeils.clear();
    // A board that is not the one held leaves the slot alone. Once it is empty, getInstance() can
    // build the next level's board.
    if (slot().get() == this) slot().reset();
    platform::Sprite::dispose();
}

}  // namespace tozzle
