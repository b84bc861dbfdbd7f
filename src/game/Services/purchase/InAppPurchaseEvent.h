#pragma once
// An event of the store facade: its type and the store's payload as its data, never
// bubbling. A successful purchase carries purchaseData; the store's answers and errors
// carry the store's own JSON; SERVICE_UNAVAILABLE carries nothing.
#include <any>
#include <string>

#include "platform/display/Event.h"

namespace tozzle {

class InAppPurchaseEvent : public platform::Event {
public:
    // Types, each named as its constant.
    static constexpr const char* PROD_DETAILS_SUCCESS = "PROD_DETAILS_SUCCESS";
    static constexpr const char* PROD_DETAILS_FAILED = "PROD_DETAILS_FAILED";
    static constexpr const char* SERVICE_UNAVAILABLE = "SERVICE_UNAVAILABLE";
    static constexpr const char* PURCHASE_SUCCESS = "PURCHASE_SUCCESS";  // data: purchaseData
    static constexpr const char* PURCHASE_CANCELED = "PURCHASE_CANCELED";
    static constexpr const char* PURCHASE_FAILED = "PURCHASE_FAILED";

    InAppPurchaseEvent(std::string type, std::any payload) : platform::Event(std::move(type), false, std::move(payload)) {}
};

}  // namespace tozzle
