#pragma once
// The item type codes and blaster kinds that the level files and the whole board share, two
// tests used all over the board, and the one rule that turns a diagonal kind into a line.
#include <string>

namespace tozzle {

class GridElement;

class ItemsCons {
public:
    // Item types 1 to 6 are colours; the specials lie above 1000.
    static constexpr int COLOR_BOMB = 1001;
    static constexpr int KEY = 1002;         // the creature brought down to the bottom row
    static constexpr int STONE_WALL = 1003;  // counted by the walls goal
    static constexpr int BOX = 1004;

    static constexpr const char* BLASTER_VERTICAL = "vert";
    static constexpr const char* BLASTER_HORIZONTAL = "hor";
    static constexpr const char* BLASTER_BOMB = "bomb";
    // The direction of a diagonal chain step; turned into "vert" or "hor" at random before
    // it becomes an item's blaster.
    static constexpr const char* DIAGONAL = "diag";

    // The specials that line and bomb blasters pass over and that dimming leaves alone.
    static bool unkilled(int itemType);
    // The cell holds an item whose top-left corner, on the stage, lies in the part of the
    // running board that is in play: on a board of up to 9 rows the whole stage height, on a
    // taller one the rows of its visible window. False when no board runs.
    static bool inActiveZone(const GridElement* cell);
    // A kind of DIAGONAL becomes "vert" or "hor", one random draw with even odds; any other
    // kind stays as it is and draws nothing.
    static void resolveDiagonal(std::string& kind);
};

}  // namespace tozzle
