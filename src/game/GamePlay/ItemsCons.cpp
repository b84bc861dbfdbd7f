/*
 * Tests item types against the four special codes and items against the visible band of the
 * running grid, and settles a diagonal kind by a single random draw.
 */
#include "game/GamePlay/ItemsCons.h"

#include "game/Common/Utils/MathUtils.h"
#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Elements/ItemSample.h"
#include "game/GamePlay/Grid.h"

namespace tozzle {

bool ItemsCons::unkilled(int itemType) {
    return itemType == COLOR_BOMB || itemType == KEY || itemType == STONE_WALL || itemType == BOX;
}

bool ItemsCons::inActiveZone(const GridElement* cell) {
    if (!cell || !cell->Item()) return false;
    auto grid = Grid::currentInstance();
    if (!grid) return false;
    const double y = cell->Item()->localToGlobal({0, 0}).y;
    const double halfCell = grid->gridCeilSize * grid->scaleY() / 2;
    // Shifting both bounds by half a cell judges the item by its middle: with corection 0 and half
    // a cell of 40, y = -40 still counts and y = maxVisibleY - 40 does not.
    return y >= grid->corection - halfCell && y < grid->maxVisibleY - halfCell;
}

void ItemsCons::resolveDiagonal(std::string& kind) {
    if (kind == DIAGONAL) kind = MathUtils::randomFraction() < 0.5 ? BLASTER_VERTICAL : BLASTER_HORIZONTAL;
}

}  // namespace tozzle
