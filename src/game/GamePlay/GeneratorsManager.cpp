/*
 * Raises the generator flag on playable cells at vertical coordinate 0 and never clears one
 * already set.
 */
#include "game/GamePlay/GeneratorsManager.h"

#include "game/GamePlay/Elements/GridElement.h"

namespace tozzle {

void GeneratorsManager::setGenerators(const std::vector<std::shared_ptr<GridElement>>& cells) {
    for (const auto& cell : cells)
        if (cell->_yTexture == 0 && cell->isPlayable()) cell->_generator = true;
}

}  // namespace tozzle
