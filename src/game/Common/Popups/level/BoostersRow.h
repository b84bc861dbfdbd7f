#pragma once
// The pre-level booster row of the level entry and lose popups: up to three boosters that
// the level file names for the level, each on a pedestal, locked ("_off" picture) until the
// player has come far enough, with its price under it or the owned text. A released touch on
// a buyable booster buys it for coins or bars; a purchase that succeeds builds the row again.
//
// The row lives in its host's content; the hosts differ only in the slots' heights and in
// the purchase location they report.
#include <array>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "game/Common/Utils/CustomButton.h"
#include "game/Services/purchase/priceData.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace platform {
class TouchEvent;
}

namespace tozzle {

class BoostersRow {
public:
    static constexpr int SLOTS = 3;
    static constexpr const char* UNDEFINED_PRODUCT_TYPE = "undefined product type";
    static constexpr const char* OPEN_LEVEL = "open_level";
    static constexpr double OWNED_SCALE = 1.1;
    static constexpr double ACTIVE_TEXT_GAP = 20;   // design units under the pedestal
    static constexpr double PRICE_MIDDLE = 70;      // design units under the pedestal
    static constexpr double PRICE_ICON_GAP = 10;
    static constexpr double TEXT_FONT_SIZE = 60;
    // The slots' centre lines (design units in the host's content).
    static constexpr std::array<double, SLOTS> SLOT_X = {240, 582, 896};

    // The pedestals' bottoms, design units, for each slot.
    using SlotHeights = std::array<double, SLOTS>;
    static constexpr SlotHeights ENTER_LEVEL_Y = {1200, 1100, 1200};
    static constexpr SlotHeights LOSE_LEVEL_Y = {1450, 1350, 1450};

    // `location` names the host in the purchases ("PopEnterLevel", "PopLoseLevel").
    BoostersRow(platform::SpritePtr content, SlotHeights heights, std::string location);

    // Builds or rebuilds the row from the level's booster ids (the first three are used).
    // An id without a catalogue item ends the row there; a product without a price leaves
    // its slot empty; a product that is no booster is logged (UNDEFINED_PRODUCT_TYPE) and
    // its slot left empty.
    void initBoosters(const std::vector<std::string>& ids);
    // A touch released on a booster button buys that booster; true when it was one.
    bool onTouch(const platform::TouchEvent& event);
    // Buys the booster of that button with the host's location; a purchase that succeeds
    // builds the row again from `_bstList`.
    void buy(const std::string& boosterId);

    // The booster's offset from its pedestal's top centre (design units, y downwards); none
    // for an id that is no booster.
    static std::optional<platform::Point> boosterOffset(const std::string& id);
    // The ids of a level's "bst" attribute ("a:b:c"); "" gives one empty id.
    static std::vector<std::string> splitIds(const std::string& attribute);

    std::vector<std::string> _bstList;
    std::map<std::string, priceData> _prices;
    std::array<platform::ImagePtr, SLOTS> _bstStage;       // pedestals
    std::array<std::shared_ptr<CustomButton>, SLOTS> _bst; // buttons, named by booster id
    std::array<platform::TextFieldPtr, SLOTS> _bstTF;      // price or owned text
    std::array<platform::ImagePtr, SLOTS> _bstIco;         // price icons

private:
    void clearSlot(int k);

    platform::SpritePtr _content;
    SlotHeights _heights;
    std::string _location;
};

}  // namespace tozzle
