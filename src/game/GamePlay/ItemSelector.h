#pragma once
// Turns the board's touches into the chain's life: a touch's begin starts drawing, its moves
// draw on, its end releases the chain, whose cells are then hidden one every 0.05 s before
// the move is resolved. Also draws the previews of what the chain's blasters will hit.
#include <string>
#include <unordered_set>

#include "platform/display/Touch.h"

namespace tozzle {

class GridElement;
class ItemSample;

class ItemSelector {
public:
    static constexpr double HIDE_STEP = 0.05;  // seconds between two hidden chain cells

    // The first touch on the board.
    static void selectItems(const platform::Touch& touch);
    // A touch now would be refused: an effect runs, or a released chain is not yet resolved.
    static bool isBusy();
    // Drops every rope and chain mark on the board, the tutorial demonstration's too.
    static void unselectAll();
    // The release: every chain cell is queued and hidden in turn, then the move is resolved.
    static void endSelect();
    static void hineDelay();

    // The preview of one cell: `reachedBy` is the kind of the line that reached it,
    // `transferred` a kind handed over to it.
    static void checkCombnation(GridElement* cell, const std::string& reachedBy = "",
                                const std::string& transferred = "");
    // What a vertical or horizontal line through the cell would hit.
    static void hintVertical(GridElement* cell);
    static void hintHorizontal(GridElement* cell);

    static void activateBlasterHor(GridElement* cell);
    static void activateBlasterVert(GridElement* cell);
    static void activateBlasterBomb(GridElement* cell);

    // A target mark on the cell's item. Marks are also remembered here, so a preview reaches
    // every cell at most once even where the mark's picture is missing.
    static void mark(GridElement* cell);
    static bool isMarked(const GridElement* cell);
    static void clearMarks();

private:
    static void reach(GridElement* from, GridElement* cell, const std::string& reachedBy);
    static std::unordered_set<const ItemSample*>& marks();
};

}  // namespace tozzle
