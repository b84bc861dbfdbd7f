#pragma once
// The board of the running level and the hub of gameplay. It builds the cells of one level
// from its model, links them to their neighbours, lays itself out for the view mode, keeps a
// board taller than 9 rows scrolled so that the part in play shows through a 9-row window,
// and drives the refill every frame. Gameplay reaches it through getInstance(); code
// outside gameplay only through currentInstance(), which never creates one.
//
// Every animation and delayed call of the board runs on its own clock, gameplayJuggler,
// hung on the engine's shared clock, so disposing the board stops them all. The one delay on
// the shared clock (the re-delivery 1.5 s after a scroll) is removed at disposal.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/core/Geometry.h"
#include "platform/display/DelayedCall.h"
#include "platform/display/Juggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tween.h"

namespace tozzle {

class GamePlayBackLayer;
class GamePlayFrontLayer;
class GridData;
class GridElement;
class ItemSample;
class SoundEntry;

class Grid : public platform::Sprite {
public:
    static constexpr const char* EXIT_GRID = "EXIT_GRID";
    static constexpr const char* CONSTRUCTION_ERROR = "Grid... use getInstance()";

    static constexpr int VISIBLE_ROWS = 9;          // a taller board scrolls
    static constexpr double CELL_SIZE = 160;        // design units
    static constexpr double MARGIN = 16;            // design units around the board
    static constexpr double CLOUD_MARGIN = 100;     // design units added to the window for its cloud borders
    static constexpr double REDELIVERY_DELAY = 1.5; // seconds after a scroll, on the shared clock
    static constexpr double TUTORIAL_REPLACE_DELAY = 0.2;

    // The board; makes one when none exists.
    static std::shared_ptr<Grid> getInstance();
    // The board of the running level, or none; never makes one.
    static std::shared_ptr<Grid> currentInstance();

    // Throws "Grid... use getInstance()" when a board exists.
    Grid();
    ~Grid() override;

    // ---- model and cells ---------------------------------------------------------------------
    std::shared_ptr<GridData> gridData;
    std::vector<std::shared_ptr<GridElement>> gridCeils;  // index order, holes included
    std::vector<GridElement*> lastRow, topRow;           // playable cells of the bottom and top rows
    double gridCeilSize;                                 // 160 design units in stage units

    // ---- layers and clock --------------------------------------------------------------------
    // Bottom to top: cell backgrounds and grass; items; masks and idle clips; effects.
    platform::SpritePtr gridLayer, itemLayer, animationLayer, sfxLayer;
    std::shared_ptr<platform::Juggler> gameplayJuggler;

    // ---- layout and scrolling ----------------------------------------------------------------
    double finalGridY = 0;   // where the board is to stand
    double maxGridY = 0;     // top rows in view
    double minGridY = 0;     // bottom rows in view
    double maxVisibleY = 0;  // stage y of the visible window's bottom edge
    double corection = 0;    // margin above the window, whose top edge lies at corection + m/2
    double speed = 250;      // scroll speed, stage units a second
    std::shared_ptr<platform::Tween> gridTween;      // the scroll under way
    platform::DelayedCallHandle stopObjectTw;        // the pending re-delivery
    std::vector<std::shared_ptr<ItemSample>> itemsForMoveDown;  // specials in view when the last scroll began

    // ---- state -------------------------------------------------------------------------------
    bool lastStat = false;     // the board was at rest at the last settle check
    bool startSelect = false;  // a chain is being drawn
    bool END_GAME = false;     // the level's end is decided

    // ---- tutorial gating ---------------------------------------------------------------------
    int removeMin = 3;
    std::deque<GridElement*> freeItempPredefinite;  // reward cells fixed by the tutorial
    platform::DisplayObjectPtr uiTutotial;          // the tutorial step on screen
    bool showFirstTut = false;                      // the first step has been asked for

    // ---- rewards -----------------------------------------------------------------------------
    struct Reward {
        int count;  // the chain's length
    };
    std::vector<int> _newItemDiap;
    std::string _lastSelectDirection;
    std::deque<Reward> createItemBoofer;

    // ---- level screen and result -------------------------------------------------------------
    // Under the board (a GamePlayBackLayer: background, back clouds) and over it (a
    // GamePlayFrontLayer: the HUD, front clouds, key flights); made by initUI2.
    std::shared_ptr<GamePlayBackLayer> uiBackLayer;
    std::shared_ptr<GamePlayFrontLayer> uiFrontLayer;
    GamePlayBackLayer* backLayer() const;
    GamePlayFrontLayer* frontLayer() const;
    struct BoosterCount {
        int used = 0;
        int bought = 0;
    };
    int initTime = 0;
    int remainMoves = 0;
    int maxLine = 0;
    int extra_moves = 0;
    std::string runedFrom;
    std::map<std::string, BoosterCount> boosterUsed;

    // ---- operations --------------------------------------------------------------------------
    // Builds the board of a level element; once, before the board joins the stage.
    void initGrid(const pugi::xml_node& level, const std::string& runedFrom = "");
    // Lays the board out; on every view-mode event.
    void updateView(platform::Event& event);

    struct Extent {
        double valor = 0;  // max + cell size - min
        double min = 0;
        double max = 0;
    };
    // Over the playable cells: the cells' x (or y) in board units.
    Extent getGridW() const;
    Extent getGridH() const;

    // Aims a tall board's scroll at its topmost stone wall.
    void checkUpper1003Item();
    // The per-frame driver: scroll start and refill.
    void updateCeils(platform::Event& event);
    // No item is falling.
    bool ifStageStable() const;
    int keyOnStage() const;
    // Shakes the board for 0.7 s.
    void badabum();

    // The cell that receives a reward: the tutorial's queued cell first, else a random plain
    // colour item in view that carries no blaster; none when there is none.
    GridElement* getFreeItem();
    // Places the reward that a chain of `count` earned.
    void createNewItem(int count);
    void showTutorial();
    // The shortest chain a tutorial step counts.
    static int tutorialRemoveMin(int stepId);
    // The level is won: ended at once, the win notice after `delay` seconds.
    void onWinNotification(int delay = 0);
    // The level is lost: ended at once, the lose notice.
    void onLoseNotification();

    // Stops the boosters bar: a dragged booster is dropped.
    void stopBoosters();
    // A collected key flies to the goal counter.
    void startKeyFlight(GridElement* cell);
    // Tops up the idle item animations.
    void startIdleAnimations();
    // Repairs a board that offers no chain of three.
    void reshuffleCheck();

    // ---- drawing a chain (GridMoves.cpp) -----------------------------------------------------
    // The board's touches: refused once the level's end is decided and while a tall board
    // scrolls; the rest goes to the chain selection.
    void touchHandler(platform::Event& event);
    // One drawing step at a point in the board's own unscaled units.
    void beginSelect(const platform::Point& point);
    // May this cell follow the chain's last cell.
    bool checkForPush(GridElement* cell);
    // A chain cell other than this one holds a colour bomb.
    bool existanotherColorBomb(GridElement* cell);
    void setColorBombExplodeColor();
    // The drawing sound for the chain's length, `back` steps fewer.
    const SoundEntry& getSoundForSelect(int back = 0);
    // The sound of a chain about to reach a reward threshold.
    void playBoosterSound();
    // "hor", "vert" or "diag": the chain's last step.
    std::string getLastDirection();
    // Every item drops its ropes and chain mark.
    void unselectAll();
    // Every item of a playable cell is redrawn.
    void showHidedElements();
    // Runs the rest steps now, for a move after which nothing falls.
    void recheckEndGame();

    // ---- the level's end (GridEnd.cpp) -------------------------------------------------------
    // The win, lose and bonus notices on screen, none at the start.
    platform::DisplayObjectPtr winNotice, loseNotice, splashNotice;
    // The decision after a win (exit or bonus) has been taken; the bonus phase runs. Both
    // live as long as the level.
    bool showSplash = false;
    bool splashTime = false;
    // The level's end is a win: only then does a pass run the end-of-level step, so a pass
    // after a loss can never end the level as won.
    bool levelWon = false;
    // The bonus notice after `delay` seconds.
    void onSplashTimeNotification(int delay = 0);
    // Builds the level result and dispatches EXIT_GRID with it; changes nothing on the board.
    void onExit(const std::string& status);
    // A resolution pass of the level's end: its end-of-level step, then the resolver's pass.
    void endGamePass();
    // The end-of-level step of a pass; true when the pass ends here (blasters were fired).
    bool endGameStep();
    // Line and bomb blasters (and colour bombs, when asked) not yet fired, in board order.
    std::vector<GridElement*> getAllEndGameBlasters(bool colorBombs);
    void activateBoosters(const std::vector<GridElement*>& cells);
    // One wave of bonus drops.
    void createBoosters();
    void addOneByOne(bool last);
    // Disposal: the tutorial step and the notices on screen go, the balloons with the win notice.
    void disposeNotices();

    void dispose() override;

private:
    void initUI2();
    void placeTutorial();
    void showSplitClouds(double windowHeight);
    void dropReward(GridElement* cell, const std::string& kind, int itemType);
    bool inChain(const GridElement* cell) const;
    // The chain's touch listener and the chain and resolver of this level, made and dropped
    // with the board.
    void initMoves();
    void disposeMoves();
    void onScrollEnd();
    void redeliver();
    bool isTall() const;
    // getGridW and getGridH: over the playable cells, along one of a cell's corner coordinates.
    Extent playableExtent(const double GridElement::*coordinate) const;
};

}  // namespace tozzle
