#pragma once
// How ProductService (and the in-level booster offer) open the coin and bar shops when a
// balance is short, without the services knowing the popups: the scene flow installs the
// openers at start (the coin shop PopBuyCoins and the bar shop PopBuyBars, each opened at
// once through PopupsManager); with none installed nothing opens.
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
