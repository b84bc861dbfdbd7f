#pragma once
// Keeps the board playable: when no chain of three like items is possible in the part of
// the board in play, one item next to a like pair takes the pair's colour, at once and
// without animation. The board is never shuffled as a whole. Stateless.
namespace tozzle {

class Reshuffle {
public:
    static constexpr int MAX_TRIES = 500;

    // True when a chain of three exists; otherwise tries the repair and answers false
    // (whether or not the repair found a trio).
    static bool check();
    // Recolours one item next to a like pair; true when it made a chain. Up to MAX_TRIES
    // random cells are tried, then every cell in board order; a board without any like pair
    // gets two items recoloured beside a third. Only three joined items in view that no
    // rule lets change colour (specials, blasters) leave the board without a chain.
    static bool createNewCombination();
};

}  // namespace tozzle
