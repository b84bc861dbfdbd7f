#pragma once
// Links the board's cells: every cell's list of surrounding playable cells and every
// playable cell's six directional links (there are no lower diagonal links), and finds the
// playable cells of the grid's bottom and top rows.
#include <memory>
#include <vector>

namespace tozzle {

class GridElement;

class NeighborManager {
public:
    using Cells = std::vector<std::shared_ptr<GridElement>>;

    // Compares every pair of cells once: B is A's neighbour when B is playable and their
    // top-left corners lie at most sqrt(2) cells apart.
    static void addNeighborsToCeils(const Cells& cells, double cellSize);
    // The playable cells whose y is the greatest y of all cells, holes included (empty when
    // the grid's bottom row holds holes only).
    static std::vector<GridElement*> getLastRow(const Cells& cells);
    // The same for the smallest y.
    static std::vector<GridElement*> getTopRow(const Cells& cells);
};

}  // namespace tozzle
