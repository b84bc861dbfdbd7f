#pragma once
// A catalogue price as ProductService::getPrice gives it.
#include <string>

namespace tozzle {

struct priceData {
    std::string prodId;       // the product's "productId"
    std::string discId;       // the discount asked for, "" for the default price
    std::string currency;     // "coins", "crystals" (bars) or a store currency code ("USD")
    std::string amount;       // the default or discounted amount as number text ("0.99", "5")
    std::string amountUSD;    // the default price's amount in US dollars, "0" when absent
    std::string stringValue;  // currency, one blank, amount ("USD 0.99")
};

}  // namespace tozzle
