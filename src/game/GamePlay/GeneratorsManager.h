#pragma once
// Marks the cells where new items enter the board: every playable cell of the first row.
// A board whose first row holds only holes has no generator and gets no new items.
#include <memory>
#include <vector>

namespace tozzle {

class GridElement;

class GeneratorsManager {
public:
    static void setGenerators(const std::vector<std::shared_ptr<GridElement>>& cells);
};

}  // namespace tozzle
