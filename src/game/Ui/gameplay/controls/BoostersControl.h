#pragma once
// The boosters bar of the level screen: five booster buttons with their counters. A booster
// the player owns is dragged from its button onto a board cell (the five-moves booster needs
// no cell) and, once confirmed, one is used and its effect applied to the running level; a
// booster the player lacks offers itself for sale. Locks come from the catalogue's
// "open_level" against the player's last open level, decided once when the bar is built;
// the counters follow "update_products".
//
// The bar also counts, per slot, the boosters used and bought in the level on the board's
// `boosterUsed`, which the level result carries. The front layer owns, scales and places it.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace tozzle {

class CustomButton;
class Grid;
class GridElement;
class ItemSample;
class Tractor;
class UserProducts;

class BoostersControl : public platform::Sprite {
public:
    static constexpr int SLOTS = 5;
    static constexpr double COUNTER_FONT_SIZE = 80;  // design units
    static constexpr double COUNTER_FILL = 0.8;      // of the counter panel's width and height
    static constexpr const char* BUY_LOCATION = "BoostersControl";

    // The slot of a product id (-1 for none) and the slot's key in Grid::boosterUsed.
    static int slotOf(const std::string& productId);
    static std::string usedKey(int slot);

    BoostersControl();

    // The background strip; the front layer places the bar by its size.
    const platform::SpritePtr& bg() const { return _bgImg; }
    // Lays the bar out for the view mode the event carries; the front layer calls it.
    void updateView(platform::Event& event);
    // Drops a drag in progress and clears the board's chain and target marks.
    void stop();
    // The tractor's end: booster touches are taken again.
    void destroyTractor();
    void dispose() override;

    // ---- target search ------------------------------------------------------------------------
    // The result of a search: the chosen cell (or none) and, for the tractor, the cells to sweep.
    struct Target {
        GridElement* cell = nullptr;
        std::optional<std::vector<GridElement*>> rows;
    };
    // The booster refuses the cell as its target: no item, an item waiting to be removed, and
    // per booster the kinds of item it cannot act on (for the cell boosters also an item that
    // falls or is being turned into another).
    static bool refuses(const std::string& productId, const GridElement* cell);
    // The target under a point in the bar's coordinates: the candidate whose centre on the
    // stage lies nearest and within half a drawn cell; marks the board for what it would hit.
    Target moveProduct(const std::string& productId, const platform::Point& p);
    // The tractor's rows: the target's row and the nearest rows above and below that hold
    // anything it can reach, the items marked.
    static std::vector<GridElement*> select3Rows(GridElement* target);

    // ---- state ---------------------------------------------------------------------------------
    std::array<std::string, SLOTS> _bstList;
    std::array<platform::ImagePtr, SLOTS> _lbImg;
    std::array<std::shared_ptr<platform::TextField>, SLOTS> _lbTF;
    std::array<std::shared_ptr<CustomButton>, SLOTS> _btBst;
    platform::SpritePtr _bgImg;
    CustomButton* thouchItem = nullptr;  // the button whose touch is followed
    bool startDrag = false;
    platform::ImagePtr productIcon;      // set exactly while a board booster is dragged
    GridElement* selectedObject = nullptr;
    Target tempArr;
    std::shared_ptr<Tractor> tractorAnimation;
    platform::DisplayObjectPtr _buyConfirmation;

private:
    void onRefresh();
    void onTouch(platform::Event& event, CustomButton* button);
    void onBegan(CustomButton* button);
    void onEnded(const std::string& id);
    void openOffer(CustomButton* button, const std::string& id);
    void closeOffer();
    void onBuy(const std::string& id);
    void confirm(const std::string& id);
    // The confirmation's "yes": the target is checked again, one booster is used and its
    // effect applied; nothing is used when the level has ended or the booster would act on
    // nothing.
    void apply(const std::string& id, GridElement* target, const std::vector<GridElement*>& rows);
    bool applicable(const Grid& grid, const std::string& id, GridElement* target,
                    const std::vector<GridElement*>& rows) const;

    std::weak_ptr<UserProducts> products_;
    platform::ListenerHandle productsListener_;
    std::weak_ptr<Grid> board_;  // the board of the level the bar was built for
};

}  // namespace tozzle
