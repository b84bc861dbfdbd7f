#pragma once
// The chain of the running level: the cells in the order they were drawn, and the queue of
// released cells still to be hidden. One per level; the board drops it when it is disposed,
// so the next level starts with a fresh one.
#include <deque>
#include <memory>
#include <vector>

namespace tozzle {

class GridElement;

class RemoveManager {
public:
    // The chain of the running level, made when missing.
    static RemoveManager& getInstance();
    // Drops the chain of the level (the board's disposal; tests).
    static void reset();

    // Appends a cell; an item that joins for the first time takes its place in the chain.
    void add(GridElement* cell);
    // Drops the last cell; its item forgets its place.
    void removeLastElement();
    // Records the longest chain of the level, then empties the chain; the items keep their
    // places.
    void resset();

    int count() const { return static_cast<int>(_forRemove.size()); }
    const std::vector<GridElement*>& getAll() const { return _forRemove; }
    GridElement* getElement(int index) const;
    GridElement* lastElement() const;
    GridElement* penultimateElement() const;
    bool inRemoveList(const GridElement* cell) const;
    bool notInRemoveList(const GridElement* cell) const { return !inRemoveList(cell); }

    // Released cells still to be hidden, first drawn first.
    std::deque<GridElement*> explodeStock;
    // A released chain waits for its resolution: from the release until the pass that ends
    // it, so no touch in between can grow the chain that is being resolved.
    bool awaitingResolution = false;

private:
    std::vector<GridElement*> _forRemove;
    int _addedCounter = 0;
};

}  // namespace tozzle
