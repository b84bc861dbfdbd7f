/*
 * Keeps the level's drawn chain in a vector and numbers items as they join. The single instance
 * sits in a static slot that getInstance fills on demand and reset empties, so references to it
 * must not be kept across a reset.
 */
#include "game/GamePlay/RemoveManager.h"

#include <algorithm>

#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Elements/ItemSample.h"
#include "game/GamePlay/Grid.h"

namespace tozzle {

namespace {

std::unique_ptr<RemoveManager>& slot() {
    static std::unique_ptr<RemoveManager> manager;
    return manager;
}

}  // namespace

RemoveManager& RemoveManager::getInstance() {
    if (!slot()) slot() = std::make_unique<RemoveManager>();
    return *slot();
}

void RemoveManager::reset() { slot().reset(); }

void RemoveManager::add(GridElement* cell) {
    if (!cell) return;
    // Must be read before the push, after which the cell would always be found. A cell added again
    // keeps its first number.
    const bool joined = inRemoveList(cell);
    _forRemove.push_back(cell);
    if (cell->Item() && !joined) cell->Item()->removeCounter = _addedCounter++;
}

// The counter is not wound back: after 0, 1, 2, dropping the last cell and adding another gives 3,
// so numbers still rise along the chain.
void RemoveManager::removeLastElement() {
    if (_forRemove.empty()) return;
    GridElement* cell = _forRemove.back();
    _forRemove.pop_back();
    if (cell->Item()) cell->Item()->removeCounter = -1;
}

void RemoveManager::resset() {
    // The length has to be recorded before the clear. explodeStock and awaitingResolution are left
    // as they are.
    if (auto grid = Grid::currentInstance()) grid->maxLine = std::max(grid->maxLine, count());
    _forRemove.clear();
    _addedCounter = 0;
}

GridElement* RemoveManager::getElement(int index) const {
    return index >= 0 && index < count() ? _forRemove[index] : nullptr;
}

GridElement* RemoveManager::lastElement() const { return _forRemove.empty() ? nullptr : _forRemove.back(); }

GridElement* RemoveManager::penultimateElement() const {
    return _forRemove.size() < 2 ? nullptr : _forRemove[_forRemove.size() - 2];
}

bool RemoveManager::inRemoveList(const GridElement* cell) const {
    return std::find(_forRemove.begin(), _forRemove.end(), cell) != _forRemove.end();
}

}  // namespace tozzle
