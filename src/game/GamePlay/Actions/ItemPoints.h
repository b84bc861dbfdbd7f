#pragma once
// The points scored over a cell: decimal digits in the colour of the cell's item, batched,
// rising 25 board units and fading out over 1 s on the board's clock, then gone.
#include <array>
#include <memory>
#include <string>

#include "platform/display/QuadBatch.h"
#include "platform/display/Sprite.h"

namespace tozzle {

class GridElement;

class ItemPoints : public platform::Sprite {
public:
    static constexpr const char* blue = "blue";
    static constexpr const char* green = "green";
    static constexpr const char* orange = "orange";
    static constexpr const char* red = "red";
    static constexpr const char* violet = "violet";
    static constexpr const char* yellow = "yellow";

    static constexpr double RISE = 25;          // board units
    static constexpr double RISE_TIME = 1;      // seconds
    static constexpr double DIGIT_OVERLAP = 8;  // design units

    // Makes the points over the cell, puts them on the board's effects layer and starts the rise.
    static std::shared_ptr<ItemPoints> create(GridElement* cell, int points);

    ItemPoints(GridElement* cell, int points);

    // The colour name for an item type; blue for a special or no item.
    static const char* colourOf(int itemType);
    // Starts the rise.
    void hide();
    void removeFromStage();

    GridElement* _tergetCeil;
    std::shared_ptr<platform::QuadBatch> _pointsContayner;
    std::string colour;  // the digits' colour name

private:
    static const std::array<platform::TexturePtr, 10>& digitTextures(const std::string& colour);
};

}  // namespace tozzle
