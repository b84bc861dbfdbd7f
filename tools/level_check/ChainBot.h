#pragma once
// A player that looks at the board as it stands and picks a legal chain: items of one colour
// through neighbouring cells, at most one colour bomb, only items in view that are at rest.
// It prefers long chains and chains that work on the level's goals (grass under them,
// walls and boxes beside them, ice, a watering can with its tree, cells below a key), with
// a little seeded noise so that games differ.
#include <cstdint>
#include <random>
#include <vector>

namespace tozzle {
class Grid;
class GridElement;
}  // namespace tozzle

namespace levelcheck {

class ChainBot {
public:
    explicit ChainBot(std::uint64_t seed) : random_(seed) {}

    // The chosen chain (cell indices in drawing order), empty when the board offers none
    // of at least `minimum` items.
    std::vector<int> pick(const tozzle::Grid& grid, int minimum = 3);

    // Some legal chain of at least `minimum` items using only the given cells, or empty.
    static std::vector<int> findWithin(const tozzle::Grid& grid, const std::vector<int>& cells, int minimum);
    // The item in the cell may take part in a chain now.
    static bool usable(const tozzle::GridElement* cell);
    // `next` may follow the chain whose colour so far is `colour` (0: none yet) and which
    // holds a colour bomb or not.
    static bool mayFollow(const tozzle::GridElement* next, int colour, bool bombUsed);

private:
    // What one cell adds to a chain through it, worked out once per pick.
    struct CellWorth {
        bool usable = false;
        int type = 0;
        double worth = 0;            // grass, ice, blaster, a key above
        bool can = false, tree = false;
        std::vector<int> obstacles;  // walls and boxes beside it
    };
    double value(const std::vector<int>& chain);
    std::vector<CellWorth> cells_;
    std::vector<char> obstacleMarks_;  // by cell id, all clear between calls of value()
    std::mt19937_64 random_;
};

}  // namespace levelcheck
