// The board's part in a level's end: the win, lose and bonus notices, the end-of-level step
// of a resolution pass with the bonus phase, the level result and the tutorial steps that
// gate the first moves. Kept apart from Grid.cpp so the set-up of the board and the way a
// level ends can change independently.
#include <cmath>
#include <map>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Tutorials/TurorialControl.h"
#include "game/Common/Utils/MathUtils.h"
#include "game/GamePlay/Actions/Destroy.h"
#include "game/GamePlay/Actions/brolly.h"
#include "game/GamePlay/Elements/Blasters/blasterColorBomb.h"
#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Elements/ItemSample.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/GridData.h"
#include "game/GamePlay/ItemsCons.h"
#include "game/GamePlay/levelResult.h"
#include "game/Services/SoundService.h"
#include "game/Ui/gameplay/GamePlayFrontLayer.h"
#include "game/Ui/gameplay/controls/BoostersControl.h"
#include "game/Ui/gameplay/gameNotification/notificationLoseGame.h"
#include "game/Ui/gameplay/gameNotification/notificationSplashTime.h"
#include "game/Ui/gameplay/gameNotification/notificationWinGame.h"
#include "game/com/Log.h"

namespace tozzle {

namespace {

constexpr double EXIT_DELAY = 1;         // after the decision with no move left
constexpr double FINAL_EXIT_DELAY = 2;   // after the decision on an endless level, or the bonus phase's end
constexpr double DROP_STEP = 0.5;        // between two bonus drops of a wave
constexpr double RESUME_DELAY = 0.7;     // after a wave's last drop
constexpr double WATCH_STEP = 1.0 / 60;  // how often a waiting end-of-level step looks again
constexpr int WAVE = 3;                  // drops of a wave when more than four moves are left

struct TutorialStep {
    int removeMin;
    int rewardCell;  // -1 for none
};
// Minimum counted chain and queued reward cell by step id; other ids ask for 3 and no cell.
const std::map<int, TutorialStep>& tutorialStepTable() {
    static const std::map<int, TutorialStep> table = {
        {2, {6, -1}},  {4, {7, 24}},  {5, {7, 51}},  {6, {11, 35}}, {7, {4, -1}},   {8, {14, 51}},
        {9, {5, -1}},  {14, {6, -1}}, {17, {6, -1}}, {19, {6, -1}}, {21, {7, -1}},  {22, {7, 24}},
        {23, {11, 51}}, {24, {4, 35}}, {25, {14, 51}}, {26, {5, -1}}, {30, {6, -1}},
    };
    return table;
}

void replace(platform::DisplayObjectPtr& slot, const platform::DisplayObjectPtr& notice) {
    if (slot) slot->removeFromParent(true);
    slot = notice;
    if (auto layer = notification::layer()) layer->addChild(notice);
}

}  // namespace

// ---- notices --------------------------------------------------------------------------------

void Grid::onWinNotification(int delay) {
    END_GAME = true;
    levelWon = true;
    if (delay != 0) {
        gameplayJuggler->delayCall([this] { onWinNotification(0); }, delay);
        return;
    }
    auto notice = std::make_shared<notificationWinGame>();
    replace(winNotice, notice);
    notice->open();
    SoundService::getInstance().play(SoundService::SND_SPLASHTIME);
}

void Grid::onLoseNotification() {
    END_GAME = true;
    levelWon = false;
    auto notice = std::make_shared<notificationLoseGame>();
    replace(loseNotice, notice);
    notice->open();
}

void Grid::onSplashTimeNotification(int delay) {
    if (delay != 0) {
        gameplayJuggler->delayCall([this] { onSplashTimeNotification(0); }, delay);
        return;
    }
    auto notice = std::make_shared<notificationSplashTime>();
    replace(splashNotice, notice);
    notice->open();
}

// ---- the level result -----------------------------------------------------------------------

void Grid::onExit(const std::string& status) {
    levelResult result;
    result.score = gridData->points();
    result.keys = gridData->getKeys();
    result.levelId = gridData->levelId();
    result.coins = 0;
    result.totalMoves = gridData->totalMoves();
    result.remainMoves = remainMoves;
    result.playedTime = static_cast<int>(std::trunc(AppConfig::currentTime() - initTime));
    result.status = status;
    result.go = gridData->getGoColected();
    result.goalPoints = gridData->goalPoints();
    result.maxLine = maxLine;
    result.extra_moves = extra_moves;
    result.target_items = gridData->getGoInitCount();
    for (const auto& [slot, count] : boosterUsed) result.boosterUsed[slot] = {count.used, count.bought};
    result.runedFrom = runedFrom;
    // The receiver may dispose the board inside the event: it lives until the dispatch returns.
    auto keepAlive = shared_from_this();
    dispatchEventWith(EXIT_GRID, false, result);
}

// ---- the end-of-level step and the bonus phase ----------------------------------------------

void Grid::endGamePass() {
    if (isDisposed()) return;
    if (!Destroy::blastersRunning() && endGameStep()) {
        // The effects just fired resume the resolver's pass when they finish; the
        // end-of-level step runs again once they all have.
        auto self = std::weak_ptr<Grid>(std::static_pointer_cast<Grid>(shared_from_this()));
        auto watch = std::make_shared<platform::DelayedCallHandle>();
        *watch = gameplayJuggler->delayCall([self, watch] {
            auto grid = self.lock();
            if (!grid || grid->isDisposed() || Destroy::blastersRunning()) return;
            watch->cancel();
            grid->endGamePass();
        }, WATCH_STEP, 0);
        return;
    }
    Destroy::start();
}

bool Grid::endGameStep() {
    auto& destroy = Destroy::getInstance();
    if (!END_GAME || !levelWon || destroy.EXIT) return false;
    const auto blasters = getAllEndGameBlasters(true);
    const int moves = gridData->moves();
    auto exitWin = [this](double delay) { gameplayJuggler->delayCall([this] { onExit("win"); }, delay); };

    if (!splashTime) {
        if (!blasters.empty()) {
            activateBoosters(blasters);
            return true;
        }
        if (!showSplash) {
            showSplash = true;
            remainMoves = moves;
            if (moves <= 0) {
                exitWin(EXIT_DELAY);
            } else if (moves < GridData::ENDLESS_MOVES) {
                onSplashTimeNotification(1);
            } else {
                destroy.EXIT = true;
                exitWin(FINAL_EXIT_DELAY);
            }
        }
        return false;
    }
    if (destroy.added > 0) return false;
    if (!blasters.empty()) {
        activateBoosters(blasters);
        return true;
    }
    if (moves <= 0) {
        destroy.EXIT = true;
        exitWin(FINAL_EXIT_DELAY);
        return false;
    }
    createBoosters();
    return false;
}

std::vector<GridElement*> Grid::getAllEndGameBlasters(bool colorBombs) {
    std::vector<GridElement*> out;
    for (const auto& cell : gridCeils) {
        const auto& item = cell->Item();
        if (!item || item->exploded || item->activated) continue;
        const bool blaster = item->blaster == ItemsCons::BLASTER_HORIZONTAL || item->blaster == ItemsCons::BLASTER_VERTICAL ||
                             item->blaster == ItemsCons::BLASTER_BOMB;
        const bool colourBomb = colorBombs && item->itemType == ItemsCons::COLOR_BOMB && item->blaster.empty();
        if (blaster || colourBomb) out.push_back(cell.get());
    }
    return out;
}

void Grid::activateBoosters(const std::vector<GridElement*>& cells) {
    for (GridElement* cell : cells) {
        const auto item = cell->Item();
        if (!item) continue;
        item->activated = true;
        if (item->itemType == ItemsCons::COLOR_BOMB) {
            item->exploded = true;
            int colour = 0;
            for (const GridElement* n : cell->neighbors)
                if (n->Item() && n->Item()->itemType >= 1 && n->Item()->itemType <= 6) colour = n->Item()->itemType;
            if (colour == 0)
                if (GridElement* free = getFreeItem(); free && free->Item()) colour = free->Item()->itemType;
            item->explodeColor = colour;
            blasterColorBomb::create(cell);
        } else {
            Destroy::createNewBlaster(cell);
            item->exploded = true;
        }
        if (isDisposed()) return;  // an effect that ended at once may have ended the level
    }
}

void Grid::createBoosters() {
    const int moves = gridData->moves();
    const int n = moves > 4 ? WAVE : moves;
    auto& destroy = Destroy::getInstance();
    for (int i = 0; i < n; ++i) {
        ++destroy.added;
        const bool last = i == n - 1;
        gameplayJuggler->delayCall([this, last] { addOneByOne(last); }, (i + 1) * DROP_STEP);
    }
}

void Grid::addOneByOne(bool last) {
    GridElement* cell = getFreeItem();
    gridData->setMoves(gridData->moves() - 1);
    if (cell && cell->Item()) {
        // 2r rounded, halves up: a quarter horizontal, a half vertical, a quarter bombs.
        static const char* const kinds[] = {ItemsCons::BLASTER_HORIZONTAL, ItemsCons::BLASTER_VERTICAL, ItemsCons::BLASTER_BOMB};
        const int k = static_cast<int>(std::floor(2 * MathUtils::randomFraction() + 0.5));
        brolly::create(cell, kinds[k], cell->Item()->itemType, last, true);
    } else {
        --Destroy::getInstance().added;
    }
    if (!last) return;
    // The resolver's own pass after the last drop does not run the end-of-level step, so the
    // board resumes the sequence itself 0.7 s after the wave's drops have all landed.
    auto self = std::weak_ptr<Grid>(std::static_pointer_cast<Grid>(shared_from_this()));
    auto watch = std::make_shared<platform::DelayedCallHandle>();
    *watch = gameplayJuggler->delayCall([self, watch] {
        auto grid = self.lock();
        if (!grid || grid->isDisposed() || Destroy::getInstance().added > 0) return;
        watch->cancel();
        grid->gameplayJuggler->delayCall([self] {
            if (auto g = self.lock(); g && !g->isDisposed()) g->endGamePass();
        }, RESUME_DELAY);
    }, WATCH_STEP, 0);
}

// ---- tutorials ------------------------------------------------------------------------------

int Grid::tutorialRemoveMin(int stepId) {
    const auto row = tutorialStepTable().find(stepId);
    return row == tutorialStepTable().end() ? 3 : row->second.removeMin;
}

void Grid::showTutorial() {
    auto reset = [this] {
        removeMin = 3;
        for (const auto& cell : gridCeils) cell->setSelectable(true);
    };
    if (uiTutotial) {
        uiTutotial->removeFromParent(true);
        uiTutotial.reset();
        reset();
    }
    auto& ids = gridData->tutorialId;
    // A step the file lacks would lock every cell for good: it is skipped with a warning.
    while (!ids.empty()) {
        int id = 0;
        try {
            id = std::stoi(ids.front());
        } catch (...) {
            id = 0;
        }
        if (ids.front().empty() || TurorialControl::hasStep(id)) break;
        Log::warning(Log::DEFAULT, "the tutorials file has no step", ids.front(), "; skipped");
        ids.erase(ids.begin());
    }
    if (ids.empty() || (ids.size() == 1 && ids.front().empty())) {
        reset();
        return;
    }
    for (const auto& cell : gridCeils) cell->setSelectable(false);
    const int id = std::stoi(ids.front());
    removeMin = 3;
    if (auto row = tutorialStepTable().find(id); row != tutorialStepTable().end()) {
        removeMin = row->second.removeMin;
        if (row->second.rewardCell >= 0 && row->second.rewardCell < static_cast<int>(gridCeils.size()))
            freeItempPredefinite.push_back(gridCeils[row->second.rewardCell].get());
    }
    auto control = TurorialControl::create(id);
    uiTutotial = control;
    ids.erase(ids.begin());
    placeTutorial();
    // A step whose cells lie outside the board or all hold keys unlocks nothing useful:
    // the board is not left locked.
    if (control->cells().empty()) {
        Log::warning(Log::DEFAULT, "tutorial step", id, "has no cell on this board; the board stays open");
        for (const auto& cell : gridCeils) cell->setSelectable(true);
    }
}

void Grid::placeTutorial() {
    auto* control = dynamic_cast<TurorialControl*>(uiTutotial.get());
    if (!control) return;
    const double s = scaleX();
    control->update(static_cast<int>(x() - pivotX() * s), static_cast<int>(finalGridY - pivotY() * s),
                    static_cast<int>(gridCeilSize * s), s);
}

void Grid::stopBoosters() {
    if (uiFrontLayer && uiFrontLayer->boosters()) uiFrontLayer->boosters()->stop();
}

// ---- disposal -------------------------------------------------------------------------------

void Grid::disposeNotices() {
    if (uiTutotial) {
        uiTutotial->removeFromParent(true);
        uiTutotial.reset();
    }
    for (auto* notice : {&loseNotice, &winNotice, &splashNotice})
        if (*notice) {
            (*notice)->removeFromParent(true);
            notice->reset();
        }
}

}  // namespace tozzle
