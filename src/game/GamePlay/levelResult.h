#pragma once
// What a level hands to the scene flow when it ends, built afresh by Grid::onExit and sent
// as the data of Grid::EXIT_GRID.
#include <map>
#include <string>

namespace tozzle {

struct levelResult {
    struct BoosterCount {
        int used = 0;
        int bought = 0;
    };
    int score = 0;         // the level's points
    int keys = 0;          // stars earned, 0 to 3
    int levelId = 0;
    int coins = 0;         // always 0
    int totalMoves = 0;    // the level's move budget
    int remainMoves = 0;   // moves left when a win passed its decision, else 0
    int playedTime = 0;    // whole seconds since the board was made
    std::string status;    // "win", "no_moves" or "exit_button"
    int go = 0;            // progress of the last applying object goal, 0 on a points level
    int goalPoints = 0;    // s1, or s3 on an endless level
    int maxLine = 0;       // the longest chain of the level
    int extra_moves = 0;   // 5 for each five-moves booster and each purchase on the lose notice
    int target_items = 0;  // target of the first applying object goal, 0 on a points level
    // The boosters bar's counts as they stood at the exit. A copy: the result outlives the
    // board, which the receiver disposes.
    std::map<std::string, BoosterCount> boosterUsed;
    std::string runedFrom;  // "map", "PreviousLevel", "TryAgain" or ""
};

}  // namespace tozzle
