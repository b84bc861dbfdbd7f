#pragma once
// One item on the board: its type, modification and blaster, the fields the chain and the
// removal use, and its look: skin, blaster marks, ice, grass overlay, chain and target
// marks, ropes and stone shadows. Items travel from cell to cell as they fall; an item whose
// cell was emptied keeps its last owner cell.
//
// The item also carries the stable-board steps that run when the last falling item lands:
// keys in the bottom row, a new key in the top row and the goal check.
//
// Layers, bottom to top: selectLayer (ropes), itemTextureLayer (skin), blasterLayer (blaster
// marks), modificationLayer (ice, grass overlay). Shadows, the growing tree, the eye loop
// and rope pieces hung by the next chain item lie above them; the chain mark and the
// target mark below everything.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tween.h"

namespace tozzle {

class GridElement;

class ItemSample : public platform::Sprite {
public:
    ItemSample();
    ~ItemSample() override;

    // ---- what the item is --------------------------------------------------------------------
    int itemType = 0;              // 1..6 a colour; 1001..1004 the specials of ItemsCons
    std::string itemModification;  // "" none, "i" ice, "b"n box, "k" can, "t" tree, "t0" growing tree
    int itemSubType = 1;           // the skin number
    std::string blaster;           // "", "hor", "vert", "bomb"; "diag" only until the next skin
    int explodeColor = 0;          // the colour a colour bomb will clear, 0 for none

    // ---- chain and removal -------------------------------------------------------------------
    int removeCounter = -1;                     // place in the chain being drawn
    std::string removeWith;                     // what hid the item, "" when not hidden
    GridElement* transferedBlaster = nullptr;   // the chain cell whose blaster fires from here
    bool activated = false;                     // fired during the bonus phase
    bool exploded = false;                      // fired during the move being resolved
    bool onTransform = false;                   // a reward drop is changing it: no skin rebuilds
    bool onTweenDown = false;                   // falling

    GridElement* _ceil = nullptr;  // the owner cell

    // ---- look --------------------------------------------------------------------------------
    platform::SpritePtr selectLayer, itemTextureLayer, blasterLayer, modificationLayer;
    std::vector<platform::ImagePtr> ropes;  // the rope pieces this item placed
    platform::ImagePtr itemTexture, blasterImage, reverseBlaster, itemModificationTexture, oilTexture;
    platform::ImagePtr selectedImage, boosterSelector;
    platform::ImagePtr stoneLefthadow, stoneBottomhadow;
    platform::MovieClipPtr eyeAnimation;

    // The colour of the last random draw, shared by all items.
    static int prevItemType;

    // Sets the item up from a cell code's item part and modification, or from "*" and none
    // for a random colour without modification; then makes the skin.
    void init(const std::string& item, const std::optional<std::string>& modification = std::nullopt);

    bool isExtra() const { return itemType > 1000; }
    // A colour item carrying a blaster.
    bool isSelectedFromBlaster() const { return !blaster.empty() && itemType < 1000; }
    // Not a special and without modification: what keys, rewards and idle clips may use.
    bool isPlainColour() const { return itemType >= 1 && itemType <= 6 && itemModification.empty(); }

    void setType(int type);
    void updateItemSkin();
    // Shows or hides the grass overlay, made once when the owner cell is a grass cell.
    void onOil(bool show);

    // ---- marks and ropes ---------------------------------------------------------------------
    void blasterReverse(const std::string& kind);
    void setSelectedBG(const std::string& textureName);
    void setChecked();
    void unselectBlaster();
    void unselectItem();
    void placeRope(const std::vector<GridElement*>& chain);

    // ---- stone shadows -----------------------------------------------------------------------
    void updateStoneShadows();
    void createStoneLeftShadow();
    void createStoneBottomShadow();

    // The watered tree grows back into a plain item.
    void growItem(const platform::TexturePtr& texture);

    // ---- stable-board steps ------------------------------------------------------------------
    // The end of a fall: when this was the last falling item, the board's rest steps run.
    void stopFallen();
    void checkLastRow();
    void setKeyInTopRow();
    void checkEndGame();

    // The fall under way; a newer fall replaces it.
    std::shared_ptr<platform::Tween> _fallTween;

    void dispose() override;

private:
    std::string folder() const;  // "item_" and the type
    platform::ImagePtr placeCentred(const std::string& textureName, platform::DisplayObjectContainer& layer);
    void removeShadows();

    platform::ImagePtr growImage_;
};

using ItemSamplePtr = std::shared_ptr<ItemSample>;

}  // namespace tozzle
