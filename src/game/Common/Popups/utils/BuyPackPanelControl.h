#pragma once
// A row of a currency shop: the slot background, the pack's picture, three labels (the
// pack's amount, the middle word, the price) each shrunk into its own column and centred
// on the row's height, and a buy button without a label at the row's right end. The coin
// and bar shops' rows (BuyCoinsPanelControl, BuyGoldPanelControl) differ only in the
// picture's place, the price column and the label height, given as a Look.
#include <memory>
#include <string>

#include "game/Services/ProductService.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace tozzle {

class CustomButton;

class BuyPackPanelControl : public platform::Sprite {
public:
    // Sizes in design units.
    static constexpr double FONT_SIZE = 60;
    static constexpr double AMOUNT_WIDTH = 220;
    static constexpr double MIDDLE_WIDTH = 260;
    static constexpr double GAP = 20;

    struct Look {
        std::string picturePrefix;  // followed by the row number 1 to 5
        bool pictureCentred;        // centred near the left end, else left-aligned at it
        double priceWidth;
        bool priceRightAligned;     // ending before the buy button, else after the middle word
        bool priceIcon;             // the bars icon just left of the buy button
        double labelHeight;         // share of the row's height
    };

    // The pack's catalogue entry, set by the shop.
    ProductService::ProductXml refProduct;

    const std::shared_ptr<platform::TextField>& lbTF0() const { return _lbTF0; }  // the pack's amount
    const std::shared_ptr<platform::TextField>& lbTF1() const { return _lbTF1; }  // the middle word
    const std::shared_ptr<platform::TextField>& lbTF2() const { return _lbTF2; }  // the price
    const std::shared_ptr<CustomButton>& btnBuy() const { return _btnBuy; }
    int index() const { return _index; }

protected:
    // `index` 0 to 4, top to bottom.
    BuyPackPanelControl(int index, const Look& look);

private:
    int _index;
    platform::ImagePtr _bg;
    platform::ImagePtr _picture;
    platform::ImagePtr _priceIcon;
    std::shared_ptr<platform::TextField> _lbTF0, _lbTF1, _lbTF2;
    std::shared_ptr<CustomButton> _btnBuy;
};

}  // namespace tozzle
