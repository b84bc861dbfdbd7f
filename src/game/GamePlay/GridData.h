#pragma once
// The model of one level, filled from a `level` element of a level file: its cells, move
// budget, star thresholds, colours, tutorial steps and goals, with the score and the goal
// counters. Every change of moves, score or a counter is announced by an event without data;
// listeners read the new value from the model.
//
// The board owns one for the running level; the level entry popup and the level loading
// screen build stand-alone ones to show a level's goals (init has no effect outside the
// object and dispatches nothing).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "platform/display/EventDispatcher.h"

namespace tozzle {

class GridData : public platform::EventDispatcher {
public:
    static constexpr const char* CHANGE_MOVES = "changeMoves";    // on every set, also to the same value
    static constexpr const char* CHANGE_POINTS = "changePoints";  // the others only on a real change
    static constexpr const char* CHANGE_WALLS = "changeWalls";
    static constexpr const char* CHANGE_KEYS = "changeKeys";
    static constexpr const char* CHANGE_TREES = "changeTrees";
    static constexpr const char* CHANGE_GRASS = "changeGrass";

    static constexpr int COLUMNS = 8;
    // More moves left than this make a level endless: its points goal is the third star.
    static constexpr int ENDLESS_MOVES = 2000;

    GridData() = default;

    // Parses one level element; call once per object.
    void init(const pugi::xml_node& level);

    // ---- the level as written ----------------------------------------------------------------
    int levelId() const { return levelId_; }
    int totalMoves() const { return totalMoves_; }
    std::vector<std::string> scores;      // s1, s2, s3; compared as numbers
    std::vector<std::string> itemInGame;  // the colours random items are drawn from
    std::vector<std::string> tutorialId;  // step ids still to show, consumed from the front
    std::vector<std::string> cellsData;   // one cell code per entry of the cell list
    int rowCount() const { return rowCount_; }
    int columnCount() const { return COLUMNS; }

    // ---- the level as played -----------------------------------------------------------------
    int moves() const { return moves_; }
    void setMoves(int value);
    int points() const { return points_; }
    void setPoints(int value);
    int breakWalls() const { return breakWalls_; }
    void setBreakWalls(int value);
    int breakKeys() const { return breakKeys_; }
    void setBreakKeys(int value);
    int wateringTrees() const { return wateringTrees_; }
    void setWateringTrees(int value);
    int breakGrass() const { return breakGrass_; }
    void setBreakGrass(int value);

    // ---- goals -------------------------------------------------------------------------------
    int goalBreakWall() const { return goalBreakWall_; }
    int goalBreakKeys() const { return goalBreakKeys_; }
    int goalWateringTrees() const { return goalWateringTrees_; }
    int goalBreakGrass() const { return goalBreakGrass_; }
    // s1, or s3 while more than 2000 moves are left; 0 without thresholds.
    int goalPoints() const;

    // ---- cells -------------------------------------------------------------------------------
    // The cell type of a code (0 hole, 1 plain, 2 grass); 0 for a code outside the format.
    int getCellType(int index) const;
    // The item part before any ":" ("*" or a number) and the modification after it (none
    // when the code has no ":").
    std::pair<std::string, std::optional<std::string>> getItemTypeInCell(int index) const;

    // ---- summaries ---------------------------------------------------------------------------
    int getKeys() const;  // stars earned, 0 to 3
    // The target of the first object goal that applies, in the order walls, keys, grass,
    // trees; 0 when none does.
    int getGoInitCount() const;
    // The counter (or, when full, the target) of the last object goal that applies in that
    // order; 0 when none does.
    int getGoColected(bool full = false) const;
    // Sends the six events: moves, points, walls, keys, trees, grass.
    void dispatchAllEvents();
    void dispose();

    // Number parsing as the level file needs it: surrounding blanks ignored, anything that
    // is not a whole decimal number reads as 0.
    static int toInt(const std::string& text);
    static double toNumber(const std::string& text);

private:
    double threshold(std::size_t i) const { return i < scores.size() ? toNumber(scores[i]) : 0; }
    void setCounter(int& counter, int value, const char* event);

    int levelId_ = 0;
    int moves_ = 0;
    int totalMoves_ = 0;
    int rowCount_ = 0;
    int points_ = 0;
    int breakWalls_ = 0, breakKeys_ = 0, wateringTrees_ = 0, breakGrass_ = 0;
    int goalBreakWall_ = 0, goalBreakKeys_ = 0, goalWateringTrees_ = 0, goalBreakGrass_ = 0;
};

}  // namespace tozzle
