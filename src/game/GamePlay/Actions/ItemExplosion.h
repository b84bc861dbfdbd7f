#pragma once
// The burst played over a cell when its item is hidden or an obstacle is hit: the item
// type's explosion frames (the ice frames for an iced item) at 60 frames a second on the
// board's clock, with the sound of an item disappearing. A wall, a box or an iced item plays
// its clip to the end; any other item's burst grows from half size for 0.3 s after its delay.
// Either way it removes itself when it ends.
#include <memory>

#include "platform/display/MovieClip.h"

namespace tozzle {

class GridElement;

class ItemExplosion : public platform::MovieClip {
public:
    static constexpr double FPS = 60;
    static constexpr double GROW_TIME = 0.3;

    // Makes the burst over the cell's item and puts it on the board's effects layer; none
    // (the sound still plays) when the cell has no item or its frames are missing.
    static std::shared_ptr<ItemExplosion> create(GridElement* cell, double delay);

    ItemExplosion(std::vector<platform::TexturePtr> frames);

    // The cell's item carries ice.
    static bool ifIce(const GridElement* cell);

private:
    void start(GridElement* cell, double delay);
    void movieCompletedHandler();
};

}  // namespace tozzle
