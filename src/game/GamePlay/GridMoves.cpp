// The board's part in drawing chains, resolving moves and placing rewards. Kept apart from
// Grid.cpp so the set-up and layout of the board and its move rules can change independently.
#include "game/GamePlay/Grid.h"

#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Elements/ItemSample.h"

namespace tozzle {

void Grid::createNewItem(int) {}

bool Grid::inChain(const GridElement*) const { return false; }

void Grid::dropReward(GridElement* cell, const std::string& kind, int itemType) {
    // Until the drop animation exists the item takes its new kind and type at once, as the
    // rules see it the moment a drop starts.
    const auto& item = cell ? cell->Item() : nullptr;
    if (!item) return;
    item->blaster = kind;
    item->itemType = itemType;
    item->updateItemSkin();
}

}  // namespace tozzle
