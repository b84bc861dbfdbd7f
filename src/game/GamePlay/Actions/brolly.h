#pragma once
// The reward drop: a box under a parachute glides onto a cell in 0.5 s on the board's clock,
// opens with a puff and leaves the cell's item turned into its new type or blaster. The item
// takes its new type and kind the moment the drop starts, so every rule sees them at once;
// its look follows when the box opens, and while it glides no effect, reward search or skin
// rebuild touches it. The drop removes itself once the canopy has faded and the puff played.
#include <memory>
#include <string>

#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

namespace tozzle {

class GridElement;
class ItemSample;

class brolly : public platform::Sprite {
public:
    static constexpr double GLIDE_TIME = 0.5;
    static constexpr double FADE_TIME = 0.5;
    static constexpr double BONUS_RESUME_DELAY = 0.7;  // a wave's last drop resumes the level's end
    static constexpr double PUFF_FPS = 30;

    // Makes the drop for the cell, puts it on the board's effects layer and starts it; none
    // for no cell or a cell without an item.
    static std::shared_ptr<brolly> create(GridElement* cell, const std::string& blaster, int itemType, bool last = false,
                                          bool removeCount = false);

    brolly(GridElement* cell, const std::string& blaster, int itemType, bool last = false, bool removeCount = false);

    std::shared_ptr<ItemSample> _item;
    std::string _blaster;
    int _itemType;
    bool _last;
    bool _removeCount;
    platform::MovieClipPtr _topMc;

    // The picture in the box: the new type and, over it, the kind's mark.
    void itemImageFin();
    void explodeBox();
    void createItem();
    void moveShadow();
    void move();
    void moveTopImage();
    void dispose() override;

private:
    void start();
    void partDone();

    GridElement* cell_;
    platform::SpritePtr box_;
    platform::DisplayObjectPtr boxShadow_, topShadow_, top_;
    int partsLeft_ = 2;  // the canopy's fade and the puff
};

}  // namespace tozzle
