#pragma once
// The in-level offer of one booster, shown by the boosters bar when the player touches a
// booster with no stock left: a bubble with the booster's picture, title, description and
// price, the player's bar balance (a tap on it opens the bar shop) and buy and close buttons,
// over a transparent layer that catches touches outside it. Buy and close are handed back to
// the creator, which removes and disposes the offer; the offer neither buys nor closes itself.
//
// The creator scales content() as the bar and adds the offer to the bar's parent; on every
// view mode the offer places its bubble beside the touched button: in portrait above the
// bar, in landscape to its left, always kept inside the stage.
#include <functional>
#include <memory>
#include <string>

#include "game/Common/Popups/BaseNotificationClass.h"
#include "platform/display/TextField.h"

namespace platform {
class TouchEvent;
}

namespace tozzle {

class BuyNotification : public BaseNotificationClass {
public:
    using BuyCallback = std::function<void(const std::string& productId)>;
    using CloseCallback = std::function<void()>;

    // Design units.
    static constexpr double TITLE_FONT_SIZE = 120;
    static constexpr double DESCRIPTION_FONT_SIZE = 80;
    static constexpr double PRICE_FONT_SIZE = 120;
    static constexpr double TEXT_BOX_WIDTH = 480;
    static constexpr double TEXT_BOX_HEIGHT = 180;
    static constexpr double BALANCE_PANEL_X = -95;  // the balance panel's corner from the bubble's
    static constexpr double BALANCE_PANEL_Y = -105;
    static constexpr double BALANCE_AREA_SIZE = 130;  // the square that opens the bar shop
    static constexpr double BAR_GAP = 40;             // between the bar and the bubble
    static constexpr double PORTRAIT_SHIFT = 40;      // the bubble's anchor, left of the button
    static constexpr double MARGIN_FAR = 25;          // inside the stage's right or bottom edge
    static constexpr double MARGIN_NEAR = 15;         // inside its left or top edge
    static constexpr int MAX_BALANCE = 9999;

    BuyNotification(platform::DisplayObjectPtr target, std::string productId, BuyCallback onBuy, CloseCallback onClose);

    void updateView(platform::Event& event) override;

    // The centre of the booster picture in the bubble, in design units.
    static platform::Point pictureCentre(const std::string& productId);

    const std::string& productId() const { return _productId; }
    const std::shared_ptr<CustomButton>& closeButton() const { return _btnClose; }
    const std::shared_ptr<CustomButton>& buyButton() const { return _btnBuy; }
    const platform::DisplayObjectPtr& balanceArea() const { return _balanceArea; }
    const platform::ImagePtr& balancePanel() const { return _balancePanel; }
    const platform::ImagePtr& picture() const { return _picture; }
    const std::shared_ptr<platform::TextField>& priceText() const { return _price; }
    const std::shared_ptr<platform::TextField>& title() const { return _title; }
    const std::shared_ptr<platform::TextField>& description() const { return _description; }
    // The balance digits, left to right.
    const platform::SpritePtr& balanceDigits() const { return _digits; }

private:
    void onTouch(platform::TouchEvent& event);
    // Redraws the bar balance, kept within 0 and MAX_BALANCE.
    void drawBalance();

    std::weak_ptr<platform::DisplayObject> _target;
    std::string _productId;
    BuyCallback _onBuy;
    CloseCallback _onClose;
    platform::ImagePtr _panel, _balancePanel, _pedestal, _picture, _priceIcon;
    platform::DisplayObjectPtr _balanceArea;
    std::shared_ptr<CustomButton> _btnClose, _btnBuy;
    std::shared_ptr<platform::TextField> _price, _title, _description;
    platform::SpritePtr _digits;
    platform::Point _balanceCentre;  // where the digits are centred, in the bubble
};

}  // namespace tozzle
