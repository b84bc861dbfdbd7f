#pragma once
// What the coin shop and the bar shop share: the title over the content, the balance line
// (a label, the currency's icon and the current player's balance, kept up to date while
// the shop is open) and five pack rows centred under it, closer together in landscape. A
// row whose pack or default price the catalogue lacks is hidden. The two shops give their
// texts, icon, rows and how a pack is bought.
#include <array>
#include <memory>
#include <string>

#include "game/Common/Popups/PopBaseClass.h"
#include "game/Common/Popups/utils/BuyPackPanelControl.h"
#include "game/Services/purchase/priceData.h"
#include "platform/display/TextField.h"

namespace tozzle {

class PopBuyCurrency : public PopBaseClass {
public:
    static constexpr int ROWS = 5;
    // Design units.
    static constexpr double BALANCE_FONT_SIZE = 80;
    static constexpr double BALANCE_HEIGHT = 90;
    static constexpr double BALANCE_GAP = 25;
    static constexpr double CONTENT_WIDTH = 1400;
    static constexpr double CONTENT_MARGIN = 100;  // below the right cloud's height
    static constexpr double FIRST_ROW_PORTRAIT = 160, ROW_STEP_PORTRAIT = 280;
    static constexpr double FIRST_ROW_LANDSCAPE = 120, ROW_STEP_LANDSCAPE = 210;

    bool init(std::any data = {}) override;
    void dispose() override;

    const std::shared_ptr<platform::TextField>& title() const { return _title; }
    const std::shared_ptr<platform::TextField>& balance() const { return _balance; }
    const std::array<std::shared_ptr<BuyPackPanelControl>, ROWS>& rows() const { return _rows; }

protected:
    struct Look {
        std::string titleKey, balanceKey, forKey;
        std::string balanceIcon;
        double iconDrop;                 // design units below the label's top; < 0: centred on the line
        const char* changedEvent;        // the profile's event of this currency
        std::array<const char*, ROWS> packs;
        const char* amountProperty;      // what a pack credits, shown as its amount
    };
    explicit PopBuyCurrency(Look look);

    void updateView(platform::Event& event) override;
    // The row of pack `index` of this shop's kind.
    virtual std::shared_ptr<BuyPackPanelControl> makeRow(int index) = 0;
    // The price as the row shows it.
    virtual std::string priceText(const priceData& price) const = 0;
    // A touch that began on a row's buy button ended there.
    virtual void buy(BuyPackPanelControl& row) = 0;

private:
    double currentBalance() const;
    void showBalance(double value);

    Look _look;
    std::shared_ptr<platform::TextField> _title;
    platform::SpritePtr _balanceLine;
    std::shared_ptr<platform::TextField> _balanceLabel, _balance;
    platform::ImagePtr _balanceIcon;
    std::array<std::shared_ptr<BuyPackPanelControl>, ROWS> _rows;
};

}  // namespace tozzle
