#pragma once
// The colour bomb effect: from the bomb's cell an arrow with a growing tail flies in 0.3 s
// to every item in view of the bomb's colour, chain items included; it shakes the board and
// plays its sound. The arrows land in one update: each landing hides its target with the
// reason "blaster" and fires the blaster it holds; once nothing of the targets is left
// standing the effect removes itself, and every landing from then on resumes the pass.
#include <memory>
#include <vector>

#include "platform/display/Image.h"
#include "game/GamePlay/Elements/Blasters/LandingBlaster.h"

namespace tozzle {

class GridElement;

class blasterColorBomb : public LandingBlaster {
public:
    static constexpr int HEAD_PICTURES = 6;  // "item_1001/item_1001_explosion_" 1 to 6

    // Makes the effect on the bomb's cell, puts it on the board's effects layer and starts
    // it; it may end inside this call.
    static std::shared_ptr<blasterColorBomb> create(GridElement* cell);

    explicit blasterColorBomb(GridElement* cell);

    double colorBombSpeed = 0.3;  // seconds of flight
    std::vector<GridElement*> killTargets;

    // The head picture for a uniform draw r in [0, 1): 1 + 5r rounded, halves up.
    static int headPicture(double r);

    void createColorBomb();
    void tweenColorBomb();
    // True while one of the targets is still visible.
    bool ifAllKilled() const;
    void dispose() override;

private:
    struct Arrow {
        platform::ImagePtr head, tail;
        GridElement* target;
        double angle;  // degrees from the bomb's cell to the target
        double toX, toY;
    };
    void land();

    GridElement* cell_;
    std::vector<Arrow> arrows_;
};

}  // namespace tozzle
