#pragma once
// The popup that opens the next location of the map: up to three friends who sent an
// unlock gift fill its helper slots, the price falls with their number, and the player buys
// the unlock or asks friends for help (a guest connects to the social network first). What
// it shows is taken once, when it opens. It refuses to open, and logs why, when the
// catalogue has no unlock product or no price for the number of helpers.
#include <any>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/Common/Popups/PopBaseClass.h"
#include "game/Common/Popups/info/UnlockLocationData.h"
#include "game/Common/Popups/utils/UnlockFriendContainer.h"
#include "game/Common/Utils/CustomButtonForFacebook.h"
#include "game/Common/Utils/CustomButtonWithIcon.h"
#include "game/Services/purchase/priceData.h"
#include "game/profiles/InboxItem.h"
#include "platform/display/TextField.h"

namespace tozzle {

class PopUnlockLocation : public PopBaseClass {
public:
    static constexpr int SLOTS = 3;
    static constexpr double SLOT_SCALE = 1.5;
    static constexpr double TITLE_FONT_SIZE = 90;    // design units
    static constexpr double TEXT_FONT_SIZE = 90;
    static constexpr double TOP_TEXT_HEIGHT = 200;
    static constexpr double BOTTOM_TEXT_HEIGHT = 100;
    static constexpr double BOX_WIDTH = 1400;
    static constexpr double BOX_MARGIN = 100;        // off the stage's height, beside the cloud
    static constexpr double MOVE_LESS = 150;         // the box moves down by the cloud's height less this
    static constexpr double TEXT_WIDTH = 0.9;        // of the box's width
    static constexpr double SLOT_GAP = 50;
    static constexpr double SIDE_SLOT_X = 350;
    static constexpr double SIDE_SLOT_DROP = 100;
    static constexpr double ASK_GAP_PORTRAIT = 300;
    static constexpr double ASK_GAP_LANDSCAPE = 200;
    static constexpr double GAP = 75;                // between the lower items
    static constexpr double TITLE_TOP = 30;

    // data: UnlockLocationData. False when the price cannot be found.
    bool init(std::any data = {}) override;

    const UnlockLocationData& data() const { return _data; }
    const std::array<std::shared_ptr<UnlockFriendContainer>, SLOTS>& slots() const { return _slots; }
    int helpers() const { return _helpers; }
    const std::optional<priceData>& price() const { return _price; }
    const std::shared_ptr<CustomButtonWithIcon>& buyButton() const { return _btnBuy; }
    const std::shared_ptr<CustomButtonForFacebook>& askButton() const { return _btnAsk; }
    const platform::TextFieldPtr& title() const { return _title; }
    // The ask button's text: asking friends, or connecting first.
    const std::string& askLabelKey() const { return _askLabelKey; }
    const std::shared_ptr<CustomButton>& closeButton() const { return _btnClose; }

protected:
    void updateView(platform::Event& event) override;
    void onTouch(platform::TouchEvent& event) override;

private:
    // Asks friends for help, or connects a guest first; the connection notice when offline.
    void askFriends();
    bool refuse(const char* why);

    UnlockLocationData _data;
    std::vector<InboxItem> _gifts;
    std::array<std::shared_ptr<UnlockFriendContainer>, SLOTS> _slots;
    int _helpers = 0;
    std::optional<priceData> _price;
    platform::TextFieldPtr _title, _topText, _bottomText;
    platform::ImagePtr _dots;
    std::shared_ptr<CustomButtonWithIcon> _btnBuy;
    std::shared_ptr<CustomButtonForFacebook> _btnAsk;
    std::string _askLabelKey;
};

}  // namespace tozzle
