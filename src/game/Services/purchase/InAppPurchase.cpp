#include "game/Services/purchase/InAppPurchase.h"

#include <stdexcept>

#include "game/Common/Utils/Singleton.h"

namespace tozzle {

InAppPurchase& InAppPurchase::getInstance() { return Singleton<InAppPurchase>::instance(); }

void InAppPurchase::reset() { Singleton<InAppPurchase>::reset(); }

InAppPurchase::InAppPurchase() {
    if (Singleton<InAppPurchase>::exists()) throw std::logic_error(SINGLETON_ERROR);
    Singleton<InAppPurchase>::claim();
}

void InAppPurchase::init(const std::string& platform) { platform_ = platform; }

}  // namespace tozzle
