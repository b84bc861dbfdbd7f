/*
 * Searches the board depth-first for chains that can be drawn. pick() first reduces each cell to a
 * CellWorth, then grows chains from the usable cells and keeps the one value() scores highest,
 * while findWithin() stops at the first chain long enough within the given cells. Both obey one
 * step rule: usable items, one colour, at most one bomb, no cell twice. The shuffle and the score
 * noise draw on one random generator, so a pick depends on the seed and on the picks before it.
 */
#include "ChainBot.h"

#include <algorithm>
#include <functional>
#include <set>

#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Elements/ItemSample.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/ItemsCons.h"

using tozzle::GridElement;
using tozzle::ItemsCons;

namespace levelcheck {

namespace {

constexpr int kMaxLength = 16;       // longer chains earn nothing more
constexpr int kSearchBudget = 6000;  // chain steps tried per pick: enough to find the long chains, and fast

bool inList(const std::vector<int>& chain, int id) { return std::find(chain.begin(), chain.end(), id) != chain.end(); }

}  // namespace

// A null or empty cell is simply not usable. Besides colours 1 to 6 only the colour bomb passes
// the type test, so any other item blocks a chain even when it is at rest.
bool ChainBot::usable(const GridElement* cell) {
    if (!cell || !cell->isPlayable() || !cell->Item()) return false;
    const auto& it = *cell->Item();
    if (!it.visible() || it.onTweenDown || it.onTransform || !ItemsCons::inActiveZone(cell)) return false;
    return (it.itemType >= 1 && it.itemType <= 6) || it.itemType == ItemsCons::COLOR_BOMB;
}

bool ChainBot::mayFollow(const GridElement* next, int colour, bool bombUsed) {
    if (!usable(next)) return false;
    const int type = next->Item()->itemType;
    // The bomb is tested before the colour because it fits a chain of any colour. After a chain
    // that opened with a bomb (colour 0) any colour may come, and that item then fixes it: bomb,
    // 3, then only 3s.
    if (type == ItemsCons::COLOR_BOMB) return !bombUsed;
    return colour == 0 || type == colour;
}

std::vector<int> ChainBot::findWithin(const tozzle::Grid& grid, const std::vector<int>& cells, int minimum) {
    const std::set<int> allowed(cells.begin(), cells.end());
    std::vector<int> chain, found;
    // One budget covers all the start cells together, so an empty result can also mean that the
    // search ran out of steps.
    int budget = kSearchBudget;
    std::function<void(int, bool)> walk = [&](int colour, bool bomb) {
        if (static_cast<int>(chain.size()) >= minimum) {
            found = chain;
            return;
        }
        if (--budget < 0) return;
        for (GridElement* n : grid.gridCeils[chain.back()]->neighbors) {
            // Once a deeper call has filled `found`, the loops above it stop here. `found` is a
            // copy, so the pop_back() calls on the way out do not shorten it.
            if (!found.empty()) return;
            if (!allowed.count(n->_id) || inList(chain, n->_id) || !mayFollow(n, colour, bomb)) continue;
            const int type = n->Item()->itemType;
            chain.push_back(n->_id);
            walk(type == ItemsCons::COLOR_BOMB ? colour : type, bomb || type == ItemsCons::COLOR_BOMB);
            chain.pop_back();
        }
    };
    for (int start : cells) {
        if (start < 0 || start >= static_cast<int>(grid.gridCeils.size())) continue;
        const GridElement* c = grid.gridCeils[start].get();
        if (!usable(c)) continue;
        const int type = c->Item()->itemType;
        chain = {start};
        walk(type == ItemsCons::COLOR_BOMB ? 0 : type, type == ItemsCons::COLOR_BOMB);
        if (!found.empty()) return found;
    }
    return {};
}

double ChainBot::value(const std::vector<int>& chain) {
    const int n = static_cast<int>(chain.size());
    double v = n;
    // The bonuses add up: a chain of 14 scores 14 + 4 + 4 + 6 = 28 before its cells' worth is
    // counted.
    if (n >= 7) v += 4;
    if (n >= 10) v += 4;
    if (n >= 14) v += 6;
    bool can = false, tree = false;
    // The distinct walls and boxes beside the chain, marked on a board-sized scratch list
    // (this runs for every chain the search tries).
    obstacleMarks_.resize(cells_.size());
    std::size_t obstacles = 0;
    for (int id : chain) {
        const CellWorth& w = cells_[id];
        v += w.worth;
        can = can || w.can;
        tree = tree || w.tree;
        for (int o : w.obstacles)
            if (!obstacleMarks_[o]) {
                obstacleMarks_[o] = 1;
                ++obstacles;
            }
    }
    // Only the marks this chain set are cleared, which is cheaper than wiping the list. One left
    // behind would hide that wall or box from the next chain scored.
    for (int id : chain)
        for (int o : cells_[id].obstacles) obstacleMarks_[o] = 0;
    v += 4.0 * obstacles;
    if (can && tree) v += 15;
    // The noise stays below 2, so it can only swap chains whose scores lie closer together than
    // that.
    return v + std::uniform_real_distribution<double>(0, 2)(random_);
}

std::vector<int> ChainBot::pick(const tozzle::Grid& grid, int minimum) {
    const int size = static_cast<int>(grid.gridCeils.size());
    cells_.assign(size, {});
    std::vector<int> starts;
    for (int id = 0; id < size; ++id) {
        const GridElement* c = grid.gridCeils[id].get();
        CellWorth& w = cells_[id];
        w.usable = usable(c);
        if (!w.usable) continue;
        starts.push_back(id);
        const auto& it = *c->Item();
        w.type = it.itemType;
        if (c->_ceilType == GridElement::GRASS) w.worth += 3;
        if (it.itemModification == "i") w.worth += 3;
        w.can = it.itemModification == "k";
        w.tree = it.itemModification == "t";
        if (!it.blaster.empty()) w.worth += 3;
        if (it.itemType == ItemsCons::COLOR_BOMB) w.worth += 2;
        for (const GridElement* nb : c->neighbors)
            if (nb->Item() && (nb->Item()->itemType == ItemsCons::STONE_WALL || nb->Item()->itemType == ItemsCons::BOX))
                w.obstacles.push_back(nb->_id);
        // A key above in the same column comes down when this item goes.
        for (int r = c->row() - 1; r >= 0; --r) {
            const GridElement* above = grid.gridCeils[r * 8 + c->column()].get();
            if (above->Item() && above->Item()->itemType == ItemsCons::KEY) {
                w.worth += 3;
                break;
            }
        }
    }
    std::shuffle(starts.begin(), starts.end(), random_);
    std::vector<int> chain, best;
    // Scores are never below the chain's length, so the first chain scored replaces this value.
    double bestValue = -1;
    int budget = 0;
    // A lambda that takes itself, so the search's many calls are direct ones.
    auto walk = [&](auto& self, int colour, bool bomb) -> void {
        // A chain is scored at each length from `minimum` up and not just at its end, so a search
        // cut short by the budget still leaves a candidate.
        if (static_cast<int>(chain.size()) >= minimum) {
            const double v = value(chain);
            if (v > bestValue) {
                bestValue = v;
                best = chain;
            }
        }
        if (static_cast<int>(chain.size()) >= kMaxLength || --budget < 0) return;
        for (GridElement* n : grid.gridCeils[chain.back()]->neighbors) {
            const CellWorth& w = cells_[n->_id];
            if (!w.usable || inList(chain, n->_id)) continue;
            const bool isBomb = w.type == ItemsCons::COLOR_BOMB;
            // The same rule as mayFollow(), read from the cached worths; a change to one must be
            // made in the other.
            if (isBomb ? bomb : (colour != 0 && w.type != colour)) continue;
            chain.push_back(n->_id);
            self(self, isBomb ? colour : w.type, bomb || isBomb);
            chain.pop_back();
            if (budget < 0) return;
        }
    };
    // Each start gets its own share, so the first ones cannot use up the search: 40 usable cells
    // give 6000 / 40 + 8 = 158 steps each. The test for no starts avoids a division by zero.
    const int perStart = starts.empty() ? 0 : kSearchBudget / static_cast<int>(starts.size()) + 8;
    for (int start : starts) {
        budget = perStart;
        const int type = cells_[start].type;
        chain = {start};
        walk(walk, type == ItemsCons::COLOR_BOMB ? 0 : type, type == ItemsCons::COLOR_BOMB);
    }
    return best;
}

}  // namespace levelcheck
