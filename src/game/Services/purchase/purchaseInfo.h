#pragma once
// What a selling screen tells ProductService::purchaseItem about a purchase, for analytics.
#include <optional>
#include <string>

namespace tozzle {

struct purchaseInfo {
    std::optional<std::string> location;  // the selling screen ("PopBuyLives", "BoostersControl", ...)
    std::optional<int> level;             // the level the purchase belongs to
};

}  // namespace tozzle
