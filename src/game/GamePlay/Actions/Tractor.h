#pragma once
// The tractor booster's run: a tractor drives once across the board along the middle of the
// target row, in 2 s on the board's clock, and clears the cells of the chosen rows as its
// front passes them. Keys, trees and watering cans stay; a colour bomb stays but loses the
// grass under it; every other item is hidden with "bst_tractor" (a box whole, whatever its
// layers) and a blaster among them fires; empty grass cells lose their grass. When the run
// ends the tractor frees itself, the resolver removes and scores what it hid, the board
// settles once, and the end callback tells the boosters bar it has gone.
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Tween.h"

namespace tozzle {

class GridElement;

class Tractor : public platform::Image {
public:
    static constexpr double RUN_TIME = 2;         // seconds, linear
    static constexpr double DRAWN_SCALE = 1.5;
    static constexpr double OFF_BOARD = 100;      // board units beyond either end of the run
    static constexpr double MAX_TILT = 2;         // degrees of judder

    // The target cell and the cells of the chosen rows, in the order they are handled.
    struct Sweep {
        GridElement* target = nullptr;
        std::vector<GridElement*> cells;
    };

    // What the run does to a cell that comes within its reach, as the board stands now.
    enum class Effect {
        None,        // nothing: a key, a tree, a can, a hidden item, an item out of play, a plain empty cell
        Grass,       // only the cell's grass goes (an empty grass cell, a colour bomb on grass)
        Remove,      // the item is hidden to be removed
    };
    static Effect effectOn(const GridElement* cell);
    // The run would change at least one of the cells.
    static bool changesAny(const std::vector<GridElement*>& cells);

    // Makes the tractor on the target row, left of the board, and starts its run; the caller
    // adds it to the board, on top of its layers. None when the picture "tractor" is missing.
    static std::shared_ptr<Tractor> create(Sweep sweep, std::function<void()> callback);

    Tractor(platform::TexturePtr texture, Sweep sweep, std::function<void()> callback);

    std::shared_ptr<platform::Tween> _tw;
    std::function<void()> _callback;

    // The run; called by create.
    void tweenTractor(const Sweep& sweep);
    void dispose() override;

private:
    void onUpdate();
    void onEnd();
    static void handle(GridElement* cell);

    Sweep sweep_;
    double drawnWidth_ = 0;  // at 1.5 times, before any tilt
};

}  // namespace tozzle
