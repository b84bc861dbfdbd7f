#pragma once
// Checks the levels of a level file through the game's own code: each level is parsed with
// the level model, its cells are tested for being fed by the refill, its goals for being
// reachable, its tutorial steps for fitting its board, and then it is started on a headless
// board and played many times by a bot that draws legal chains through the board's touches.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace levelcheck {

struct CheckOptions {
    int plays = 10;             // bot games per level
    std::uint64_t seed = 1;     // first seed; play k uses seed + k
    double frameSeconds = 0.1; // the fast clock: game time per stepped frame
    bool fastForward = true;    // waits with nothing due pass in one step; the same games
    std::string bundleDir;      // the board's art is loaded from here when set
    bool playOut = true;        // play on after a win to the end of the budget, for the stars
    bool stopAtFirstWin = false; // only whether a level can be won: no more games once one is won
    int jobs = 0;               // worker processes for a file's levels; 0: one a core, 1: none
};

struct LevelReport {
    int id = 0;
    bool parses = false;
    std::vector<std::string> problems;  // everything that makes the level unfit to ship
    std::vector<int> unfedCells;        // playable cells no item can ever reach
    std::vector<std::string> goalIssues;
    std::vector<std::string> tutorialIssues;
    int rows = 0, moves = 0;
    std::string thresholds;    // s1:s2:s3
    std::string goal;          // "points", or the object goals with their targets
    bool settles = false;      // the board was built and came to rest
    int plays = 0, wins = 0;
    std::array<int, 4> stars{};  // stars of each game, its whole budget played (0 for a loss)
    int stuck = 0;             // games in which the board stopped answering
    double meanPoints = 0;     // score at the end of the budget, average over all games
    double movesLeftOnWin = 0; // moves left when the goal was reached, average over the won games
    bool ok() const { return problems.empty() && wins > 0 && stuck == 0; }
};

struct FileReport {
    std::string path;
    std::vector<LevelReport> reports;   // in file order
    std::string error;                  // why the file itself is unfit
};

class BoardRunner;
class TutorialSteps;

class LevelChecker {
public:
    // Every level of the file in file order; `error` receives why the file itself is unfit.
    // The levels are checked in worker processes when `jobs` allows and this process has
    // no other threads; the reports do not depend on how the levels were shared out.
    static std::vector<LevelReport> checkFile(const std::string& path, const CheckOptions& options, std::string& error);
    // Several files at once, their levels shared out to one set of workers; in the order given.
    static std::vector<FileReport> checkFiles(const std::vector<std::string>& paths, const CheckOptions& options);
    // One level element.
    static LevelReport checkLevel(const pugi::xml_node& level, const CheckOptions& options);
    // One level on a board engine already running.
    static LevelReport checkLevel(const pugi::xml_node& level, const CheckOptions& options, BoardRunner& runner);
    // The static part only: parsing, feeding, goals, tutorial cells.
    static LevelReport inspect(const pugi::xml_node& level, const TutorialSteps& steps);

    // A Markdown table of the reports.
    static std::string table(const std::vector<LevelReport>& reports);
};

}  // namespace levelcheck
