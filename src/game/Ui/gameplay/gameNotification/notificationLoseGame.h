#pragma once
// The lose notice: a framed panel with a title, a crying girl, one goal tile per goal of the
// level marked done or not, a close button that ends the level with "no_moves", and an
// offer of five more moves for a price that, once paid, reopens the level.
#include <memory>
#include <optional>
#include <vector>

#include "game/Services/purchase/priceData.h"
#include "game/Ui/gameplay/gameNotification/notification.h"

namespace tozzle {

class CustomButton;
class notificationLoseGoBlock;

class notificationLoseGame : public notification {
public:
    static constexpr double TITLE_SIZE = 95;     // design units
    static constexpr double TITLE_MARGIN = 60;   // design units
    static constexpr double BUTTON_MARGIN = 30;  // design units
    static constexpr double GIRL_OFFSET = 40;    // design units
    static constexpr double TILE_RIGHT = 100;    // design units
    static constexpr double PRICE_SIZE = 75;     // design units
    static constexpr double EXIT_DELAY = 1;
    static constexpr int MOVES = 5;

    notificationLoseGame();
    // Opens it; the board calls it right after making it.
    void open();

    void addClooseButon();
    void addGirl();
    void addGoBlocks();
    void addBuyMovesBlock();
    void onBuyMoves();
    void showCallback() {}
    void hideCallback();

    platform::SpritePtr notificationBoddy;
    platform::DisplayObjectPtr _bgImage;
    platform::DisplayObjectPtr _lbTop;
    std::shared_ptr<CustomButton> closeButton, buyMoves;
    std::vector<std::shared_ptr<notificationLoseGoBlock>> blocksArray;
    std::optional<priceData> priceData_;
    // Set by a paid purchase: the notice then takes no more touches while it closes, so
    // the five moves are sold once.
    bool _bought = false;
    bool _closing = false;

private:
    void onTouch(platform::Event& event);
    double _openScale = 1;
};

}  // namespace tozzle
