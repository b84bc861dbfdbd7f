#pragma once
// One cell of the board: its place and index, its type (hole, plain or grass), its
// background and grass layer, its dimming mask, the links to its neighbours, the generator
// flag and the item it holds. It also carries the falling rule that refills it.
//
// The cell draws into the board's layers (background and grass on the cell layer, the mask
// on the animation layer); its items go on the item layer. The cell itself is never put on
// the display list and takes no touches: the board routes every touch.
#include <memory>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tween.h"

namespace tozzle {

class ItemSample;

class GridElement : public platform::Sprite {
public:
    static constexpr int HOLE = 0;
    static constexpr int PLAIN = 1;
    static constexpr int GRASS = 2;

    // A cell at (x, y) in board units with its index; reads its type from the running
    // board's level model and draws its background at once.
    GridElement(double x, double y, int id);
    ~GridElement() override;

    const double _xTexture, _yTexture;  // top-left corner in board units
    const int _id;                      // row * 8 + column, rows from the top
    int _ceilType = HOLE;               // a grass cell becomes plain when its grass is cleared
    bool _generator = false;            // new items enter the board here

    // Links to the adjacent playable cells; none at the board's edge or over a hole.
    GridElement* topCeil = nullptr;
    GridElement* bottomCeil = nullptr;
    GridElement* leftCeil = nullptr;
    GridElement* rightCeil = nullptr;
    GridElement* topLeftCeil = nullptr;
    GridElement* topRightCeil = nullptr;
    // The up to 8 surrounding playable cells, in board order.
    std::vector<GridElement*> neighbors;

    bool firstSkin = false;                       // the cell's first item was made
    platform::ImagePtr gridTexture;               // background; none for a hole
    platform::ImagePtr grassBottomlayer;          // grass layer of a grass cell
    platform::ImagePtr item_top_mask;             // dimming mask, made with the first item
    platform::MovieClipPtr itemAnimation;         // idle clip over the cell
    double delayAnimation = 0;                    // pending idle start, seconds; 0 for none
    std::shared_ptr<platform::Tween> tween;       // the latest fall started for this cell

    bool isPlayable() const { return _ceilType != HOLE; }
    int column() const { return _id % 8; }
    int row() const { return _id / 8; }

    // ---- look --------------------------------------------------------------------------------
    // Makes the background when missing and matches the grass layer to the cell type.
    void updateBackGroundCeil();
    void addGrass();
    void setBackGroundCeil();

    // ---- items -------------------------------------------------------------------------------
    // A new item: the first from the cell's own code, every later one a random colour;
    // one from above starts a cell higher and falls in.
    void addItem(bool fromTop = false);
    const std::shared_ptr<ItemSample>& Item() const { return item_; }
    // Also makes this cell the item's owner cell.
    void setItem(std::shared_ptr<ItemSample> item);

    // While false the player may not draw through the cell and its mask shows.
    bool selectable() const { return selectable_; }
    void setSelectable(bool value);

    // ---- refill ------------------------------------------------------------------------------
    // The cell to take an item from, or none.
    GridElement* checkPosition() const;
    // One refill step of an empty cell.
    void updateCeil();
    // Moves the source's item into this cell and starts its fall.
    void tweenAdjust(GridElement* source);
    // The fall animation of the item now in the receiving cell.
    static void tweenItem(GridElement* cell);

    // Stops everything idle on the cell and its item (idle clip, pending start, eye loop).
    void stopIdleAnimation();

    void dispose() override;

private:
    std::shared_ptr<ItemSample> item_;
    bool selectable_ = true;
};

using GridElementPtr = std::shared_ptr<GridElement>;

}  // namespace tozzle
