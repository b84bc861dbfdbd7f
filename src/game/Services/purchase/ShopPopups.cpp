/*
 * Keeps one set of popup openers for the whole process and runs the matching one on request.
 */
#include "game/Services/purchase/ShopPopups.h"

namespace tozzle {

namespace {
ShopPopups::Handlers& handlers() {
    static ShopPopups::Handlers h;
    return h;
}
}  // namespace

void ShopPopups::install(Handlers h) { handlers() = std::move(h); }

void ShopPopups::reset() { handlers() = {}; }

void ShopPopups::openBuyCoins() {
    // A copy is called, so an opener may install or reset the handlers while it runs.
    if (auto open = handlers().openBuyCoins) open();
}

void ShopPopups::openBuyBars() {
    if (auto open = handlers().openBuyBars) open();
}

void ShopPopups::openBuyLives() {
    if (auto open = handlers().openBuyLives) open();
}

}  // namespace tozzle
