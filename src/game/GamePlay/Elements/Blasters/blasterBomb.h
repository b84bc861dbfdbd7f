#pragma once
// The bomb blaster effect: an arrow head flies from the cell to each killable neighbour in
// 0.2 s on the board's clock. All of them land in one update, in neighbour order; each
// landing hides its target with the reason "blaster", fires the blaster it holds and resumes
// the resolution pass. The first landing ends the effect; the later ones still land, since
// they belong to the landing and not to the picture. Without a target the bomb is done at
// once.
#include <memory>
#include <vector>

#include "game/GamePlay/Elements/Blasters/LandingBlaster.h"

namespace tozzle {

class GridElement;

class blasterBomb : public LandingBlaster {
public:
    // Makes the bomb on the cell, puts it on the board's effects layer and starts it; it
    // may end inside this call.
    static std::shared_ptr<blasterBomb> create(GridElement* cell);

    explicit blasterBomb(GridElement* cell);

    GridElement* crossTarget;
    double bombSpeed = 0.2;  // seconds of flight
    std::vector<GridElement*> killTargets;

    void tweenBomb();

private:
    void start();
    void land();

};

}  // namespace tozzle
