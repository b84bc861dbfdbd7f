#pragma once
// The flight of a collected key: the creature leaves its cell, shrinks from twice its size
// on the way to the goal icon of the score panel and vanishes on arrival. One per key, on
// top of the level screen's front layer, on the board's clock.
#include <memory>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tween.h"

namespace tozzle {

class GridElement;

class PinkieAnimation : public platform::Sprite {
public:
    static constexpr double FLIGHT_TIME = 1.5;

    // Places the creature on the key's cell, as the stage shows it, and starts the flight.
    explicit PinkieAnimation(const GridElement& cell);

    void move();

    platform::ImagePtr img;
    double targetX() const { return targetX_; }
    double targetY() const { return targetY_; }

private:
    double targetX_ = 0, targetY_ = 0;
};

}  // namespace tozzle
