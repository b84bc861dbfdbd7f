#pragma once
// The popup offered when the player is short of lives: refill them to the maximum by buying
// "lives_refill" with in-game currency (the button shows the catalogue's price), or ask
// friends for lives (a guest connects to the social network first). A short balance opens
// the currency's shop above it and it stays open; a purchase closes it with its fade-out.
#include <memory>

#include "game/Common/Popups/PopBaseClass.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

namespace tozzle {

class CustomButtonForFacebook;
class CustomButtonWithIcon;

class PopBuyLives : public PopBaseClass {
public:
    // Design units.
    static constexpr double CONTENT_WIDTH = 1400;
    static constexpr double CONTENT_MARGIN = 100;     // below the right cloud's height
    static constexpr double BUTTON_OFFSET = 100;      // each button's inner edge from the middle
    static constexpr double DESCRIPTION_FONT_SIZE = 70;

    bool init(std::any data = {}) override;
    void dispose() override;

    const std::shared_ptr<CustomButtonWithIcon>& btnBuy() const { return _btnBuy; }
    const std::shared_ptr<CustomButtonForFacebook>& btnAsk() const { return _btnAsk; }
    const std::shared_ptr<platform::TextField>& title() const { return _title; }

protected:
    void updateView(platform::Event& event) override;
    void onTouch(platform::TouchEvent& event) override;

private:
    void ask();
    void buy();

    std::shared_ptr<platform::TextField> _title;
    std::shared_ptr<CustomButtonWithIcon> _btnBuy;
    std::shared_ptr<CustomButtonForFacebook> _btnAsk;
    platform::ImagePtr _dots, _buyIcon, _askIcon;
    std::shared_ptr<platform::TextField> _buyDescription, _askDescription;
};

}  // namespace tozzle
