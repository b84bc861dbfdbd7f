#include "game/GamePlay/Reshuffle.h"

#include "game/Common/Utils/MathUtils.h"
#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Elements/ItemSample.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/ItemsCons.h"

namespace tozzle {

namespace {

// A trio may start from an item that is no special; modifications and blasters do not matter.
bool canStart(const GridElement* a) {
    const auto& item = a->Item();
    return item && !item->isExtra() && ItemsCons::inActiveZone(a);
}

// A pair A-B of like items in view with A able to start a trio.
bool likePair(const GridElement* a, const GridElement* b) {
    return canStart(a) && b->Item() && b->Item()->itemType == a->Item()->itemType && ItemsCons::inActiveZone(b);
}

// A colour item without blaster in view: what a repair may recolour.
bool recolourable(const GridElement* c) {
    const auto& item = c->Item();
    return item && !item->isSelectedFromBlaster() && !item->isExtra() && ItemsCons::inActiveZone(c);
}

// Recolours a neighbour C of B (not A, of another colour, a colour item without blaster) to
// A's colour; true when one was found.
bool repairAt(GridElement* a) {
    for (GridElement* b : a->neighbors) {
        if (!likePair(a, b)) continue;
        for (GridElement* c : b->neighbors) {
            if (c == a || c == b || !recolourable(c) || c->Item()->itemType == a->Item()->itemType) continue;
            c->Item()->setType(a->Item()->itemType);
            return true;
        }
    }
    return false;
}

// When no like pair exists anywhere, two items beside a starting item take its colour.
bool repairTwoAt(GridElement* a) {
    if (!canStart(a)) return false;
    const int type = a->Item()->itemType;
    for (GridElement* b : a->neighbors) {
        if (!recolourable(b)) continue;
        for (GridElement* c : b->neighbors) {
            if (c == a || c == b || !recolourable(c)) continue;
            b->Item()->setType(type);
            if (c->Item()->itemType != type) c->Item()->setType(type);
            return true;
        }
    }
    return false;
}

}  // namespace

bool Reshuffle::check() {
    auto grid = Grid::currentInstance();
    if (!grid) return false;
    for (const auto& cellA : grid->gridCeils) {
        GridElement* a = cellA.get();
        for (GridElement* b : a->neighbors) {
            if (!likePair(a, b)) continue;
            for (GridElement* c : b->neighbors) {
                if (c == a || c == b || !c->Item()) continue;
                if (c->Item()->itemType == a->Item()->itemType && ItemsCons::inActiveZone(c)) return true;
            }
        }
    }
    createNewCombination();
    return false;
}

bool Reshuffle::createNewCombination() {
    auto grid = Grid::currentInstance();
    if (!grid || grid->gridCeils.empty()) return false;
    const int count = static_cast<int>(grid->gridCeils.size());
    for (int i = 0; i < MAX_TRIES; ++i)
        if (repairAt(grid->gridCeils[MathUtils::randomInt(0, count)].get())) return true;
    // Random picks can miss the few cells a repair needs; a sweep finds them, so a board
    // that can be repaired is never left without a move.
    for (const auto& cell : grid->gridCeils)
        if (repairAt(cell.get())) return true;
    for (const auto& cell : grid->gridCeils)
        if (repairTwoAt(cell.get())) return true;
    return false;
}

}  // namespace tozzle
