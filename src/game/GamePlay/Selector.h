#pragma once
// The feedback after every change of the chain: the other colours dimmed, the rope to the
// new cell, the hand-over of the chain's first blaster to its end, and target marks on
// every item that the chain's blasters and colour bomb will hit.
#include <string>

namespace tozzle {

class GridElement;

class Selector {
public:
    // The feedback for the chain with `cell` (by default its last cell) as the new end.
    static void select(GridElement* cell = nullptr);
    // Dims the visible plain items of other colours, or (false) makes every cell selectable
    // again; neither while a tutorial step shows.
    static void blockAnotherItems(bool block, int colour = 0);
    // Marks the targets of a colour bomb.
    static void hintColorBombItems(GridElement* cell);
    // Every target mark and crossed mark goes; the blaster marks show again.
    static void removeBoosterSelector();
    static void removeTransferedBlaster();
};

}  // namespace tozzle
