#pragma once
// The board's resolver: everything that takes items off the board goes through it. Items
// are first hidden, each with a reason; a pass then fires the blasters among the hidden
// items and, once no blaster effect runs any more, removes them, damages the walls and
// boxes beside them, counts the goals, scores the points, counts the move and leaves the
// board to the refill and the rest steps.
//
// One resolver per level, made on first use and dropped by the board's disposal. All its
// operations are static and act on that one.
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace tozzle {

class GridElement;

class Destroy {
public:
    static constexpr const char* CONSTRUCTION_ERROR = "Grid... use getInstance()";

    // Removal reasons.
    static constexpr const char* SELECT = "select";
    static constexpr const char* BLASTER = "blaster";
    static constexpr const char* BST_HAMMER = "bst_hammer";
    static constexpr const char* BST_TRACTOR = "bst_tractor";
    static constexpr const char* EXPLOSION = "explosion";  // scoring only: an obstacle hit beside a removal

    static constexpr int POINT_VALOR = 50;     // a plain chain item, times c, grows every 3 items
    static constexpr int BLASTER_POINTS = 500; // a line or bomb blaster in the chain, times c
    static constexpr int COLOR_BOMB_POINTS = 1000;
    static constexpr int GRASS_BONUS = 50;     // flat, on a plain chain item
    static constexpr double EXPLOSION_DELAY = 0.1;  // the burst of a hidden item starts within this

    static Destroy& getInstance();
    // Drops the resolver of the level (the board's disposal; tests).
    static void reset();
    // Throws "Grid... use getInstance()" when a resolver exists.
    Destroy();

    // The blaster effects now running; each adds itself when it starts and leaves when done.
    std::vector<platform::DisplayObjectPtr> blastersOnStage;
    // Cells whose grass the tractor cleared outside a pass; scored by the next pass.
    std::vector<GridElement*> grassDelayRemove;
    int _multiplyCoef = 0;  // plain chain items scored by this pass
    int _pointValor = 0;    // the running value of a plain chain item
    int added = 0;          // reward drops of the level's end still gliding
    bool EXIT = false;      // the level's final exit is ordered

    // Hides the items of the cells with a reason. A chain ("select", not forced) shorter
    // than the board's minimum is dropped instead: the chain list and the board's marks go.
    static void hide(const std::vector<GridElement*>& cells, const std::string& reason, bool force = false);
    // One resolution pass; the given cells are hidden with the reason first.
    static void start(const std::vector<GridElement*>& cells = {}, const std::string& reason = "");
    // Fires the blaster a cell's item holds; `direction` is the kind of the line that hit
    // it ("hor", "vert") or "".
    static void createNewBlaster(GridElement* cell, const std::string& direction = "");
    // Clears the grass of a grass cell and counts it; false for any other cell.
    static bool checkIfGrass(GridElement* cell);
    // A wall loses its wall; a box takes a hit.
    static void removeStone(GridElement* cell);
    static void removeBox(GridElement* cell, bool throughNeighbour = false);

    // Effects register while they run.
    static void addBlaster(const platform::DisplayObjectPtr& effect);
    static void removeBlaster(const platform::DisplayObject* effect);
    static bool blastersRunning();

    // 2 while the level's end is decided, else 1.
    static int coefficient();

private:
    static int calculatePoints(GridElement* cell, const std::string& reason = "", int factor = 1);
    // Scores a cell and shows the points over it.
    static void score(GridElement* cell, const std::string& reason, int factor);
    static bool fireHiddenBlasters();
    static void fire(GridElement* cell, const std::string& kind);
    static void removalWalk();
    static void water(GridElement* can);
    static void removeItem(GridElement* cell);
    static void countMove(int selected);
    static void cleanUp();
};

}  // namespace tozzle
