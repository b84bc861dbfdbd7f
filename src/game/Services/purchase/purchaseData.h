#pragma once
// The payload of a successful store purchase (InAppPurchase::PURCHASE_SUCCESS).
#include <string>

namespace tozzle {

struct purchaseData {
    std::string prodId;   // the store's item id, the catalogue's "store_id" property
    std::string transId;  // the store's transaction id on iOS, "" elsewhere
    std::string checkId;  // iOS: the "item_id" of the verified receipt
};

}  // namespace tozzle
