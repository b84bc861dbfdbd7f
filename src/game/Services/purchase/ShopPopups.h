#pragma once
// How ProductService opens the coin and bar shops when a balance is short. The popups
// install their openers here (the coin shop PopBuyCoins and the bar shop PopBuyBars, each
// opened at once through the popup queue); with none installed nothing opens.
#include <functional>

namespace tozzle {

class ShopPopups {
public:
    struct Handlers {
        std::function<void()> openBuyCoins;
        std::function<void()> openBuyBars;
    };

    static void install(Handlers handlers);
    static void reset();

    static void openBuyCoins();
    static void openBuyBars();
};

}  // namespace tozzle
