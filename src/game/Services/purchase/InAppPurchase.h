#pragma once
// The one door to the device's store for bar packs bought with real money: it is told the
// store platform once and raises the store's results as events (a successful purchase
// carries purchaseData).
//
// For now it only keeps the platform and carries the events; the store adapters that
// start purchases and raise the results come with the store-purchase work.
#include <string>

#include "platform/display/EventDispatcher.h"

namespace tozzle {

class InAppPurchase : public platform::EventDispatcher {
public:
    static constexpr const char* SINGLETON_ERROR = "the instance class already exists";

    // Store platforms given to init.
    static constexpr const char* IOS = "IOS";
    static constexpr const char* ANDROID = "ANDROID";
    static constexpr const char* AMAZON = "AMAZON";

    // Event types, each named as its constant.
    static constexpr const char* PROD_DETAILS_SUCCESS = "PROD_DETAILS_SUCCESS";
    static constexpr const char* PROD_DETAILS_FAILED = "PROD_DETAILS_FAILED";
    static constexpr const char* SERVICE_UNAVAILABLE = "SERVICE_UNAVAILABLE";
    static constexpr const char* PURCHASE_SUCCESS = "PURCHASE_SUCCESS";  // data: purchaseData
    static constexpr const char* PURCHASE_CANCELED = "PURCHASE_CANCELED";
    static constexpr const char* PURCHASE_FAILED = "PURCHASE_FAILED";

    static InAppPurchase& getInstance();
    static void reset();  // tests
    // Throws SINGLETON_ERROR when one exists.
    InAppPurchase();

    const std::string& platform() const { return platform_; }
    void init(const std::string& platform);

private:
    std::string platform_;
};

}  // namespace tozzle
