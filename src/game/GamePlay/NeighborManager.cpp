/*
 * Derives the links between cells purely from their texture positions, without using row or column
 * numbers. Linking takes two passes, as the directional links are picked from the neighbour lists
 * that the first pass fills. The row finders take the extreme y over all cells and then keep the
 * playable cells lying on it.
 */
#include "game/GamePlay/NeighborManager.h"

#include <algorithm>

#include "game/GamePlay/Elements/GridElement.h"

namespace tozzle {

namespace {

std::vector<GridElement*> playableAt(const NeighborManager::Cells& cells, double y) {
    std::vector<GridElement*> row;
    // The exact comparison works because y was copied from one of these cells; cells of one row
    // must share the identical value.
    for (const auto& cell : cells)
        if (cell->isPlayable() && cell->_yTexture == y) row.push_back(cell.get());
    return row;
}

}  // namespace

void NeighborManager::addNeighborsToCeils(const Cells& cells, double cellSize) {
    // Squared distances, with a little room so the diagonal is never lost to rounding.
    const double reach = 2 * cellSize * cellSize * (1 + 1e-9);
    for (const auto& a : cells) {
        // Emptied first, so linking the same cells again does not double their neighbours.
        a->neighbors.clear();
        for (const auto& b : cells) {
            if (a == b || !b->isPlayable()) continue;
            const double dx = b->_xTexture - a->_xTexture, dy = b->_yTexture - a->_yTexture;
            if (dx * dx + dy * dy <= reach) a->neighbors.push_back(b.get());
        }
    }
    for (const auto& a : cells) {
        if (!a->isPlayable()) continue;  // a hole is nobody's neighbour and needs no links
        // Returns the first match in list order, or null, which also overwrites a link left from
        // an earlier run.
        auto first = [&](auto inDirection) -> GridElement* {
            for (GridElement* n : a->neighbors)
                if (inDirection(n->_xTexture - a->_xTexture, n->_yTexture - a->_yTexture)) return n;
            return nullptr;
        };
        a->topCeil = first([](double dx, double dy) { return dx == 0 && dy < 0; });
        a->bottomCeil = first([](double dx, double dy) { return dx == 0 && dy > 0; });
        a->topRightCeil = first([](double dx, double dy) { return dx > 0 && dy < 0; });
        a->topLeftCeil = first([](double dx, double dy) { return dx < 0 && dy < 0; });
        a->rightCeil = first([](double dx, double dy) { return dx > 0 && dy == 0; });
        a->leftCeil = first([](double dx, double dy) { return dx < 0 && dy == 0; });
    }
}

std::vector<GridElement*> NeighborManager::getLastRow(const Cells& cells) {
    if (cells.empty()) return {};
    double y = cells.front()->_yTexture;
    for (const auto& cell : cells) y = std::max(y, cell->_yTexture);
    return playableAt(cells, y);
}

std::vector<GridElement*> NeighborManager::getTopRow(const Cells& cells) {
    if (cells.empty()) return {};
    double y = cells.front()->_yTexture;
    for (const auto& cell : cells) y = std::min(y, cell->_yTexture);
    return playableAt(cells, y);
}

}  // namespace tozzle
