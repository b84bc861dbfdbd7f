#pragma once
// How ProductService opens the coin and bar shops when a balance is short, and how the map's
// top panel opens them and the buy-lives popup. The popups install their openers here (the
// coin shop PopBuyCoins, the bar shop PopBuyBars and PopBuyLives, each opened at once through
// the popup queue); with none installed nothing opens.
#include <functional>

namespace tozzle {

class ShopPopups {
public:
    struct Handlers {
        std::function<void()> openBuyCoins;
        std::function<void()> openBuyBars;
        std::function<void()> openBuyLives;
    };

    static void install(Handlers handlers);
    static void reset();

    static void openBuyCoins();
    static void openBuyBars();
    static void openBuyLives();
};

}  // namespace tozzle
