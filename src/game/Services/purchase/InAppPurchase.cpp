/*
 * Joins the game to one store adapter and turns the adapter's callbacks into events. init picks
 * the adapter and fills its six callbacks, each leading to handle, which logs the payload and
 * dispatches an InAppPurchaseEvent. Requests go the other way, through adapterReady to the
 * adapter. On a successful purchase the listener's call to finishPurchase runs nested inside the
 * adapter's own callback, which is when the adapters accept it.
 */
#include "game/Services/purchase/InAppPurchase.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "game/Common/Utils/Singleton.h"
#include "game/Services/purchase/AmazonInAppPurchase.h"
#include "game/Services/purchase/AndroidInAppPurchase.h"
#include "game/Services/purchase/IOSInAppPurchase.h"
#include "game/com/Log.h"
#include "platform/runtime/Settings.h"

namespace tozzle {

namespace {

// A payload as the log shows it: purchaseData field by field, the store's JSON as it is.
nlohmann::json payloadJson(const std::any& payload) {
    // The pointer form of any_cast gives null on another type instead of throwing, so an empty
    // payload falls through and is logged as null.
    if (const auto* data = std::any_cast<purchaseData>(&payload))
        return {{"prodId", data->prodId}, {"transId", data->transId}, {"checkId", data->checkId}};
    if (const auto* json = std::any_cast<nlohmann::json>(&payload)) return *json;
    return nullptr;
}

}  // namespace

InAppPurchase& InAppPurchase::getInstance() { return Singleton<InAppPurchase>::instance(); }

// The adapters' callbacks capture the facade, so the adapters must go together with it.
void InAppPurchase::reset() {
    Singleton<InAppPurchase>::reset();
    AndroidInAppPurchase::reset();
    IOSInAppPurchase::reset();
    AmazonInAppPurchase::reset();
}

InAppPurchase::InAppPurchase() {
    if (Singleton<InAppPurchase>::exists()) throw std::logic_error(SINGLETON_ERROR);
    Singleton<InAppPurchase>::claim();
}

void InAppPurchase::init(const std::string& platform) {
    // The test is on the adapter, not the name: after an unknown platform none is set, so a later
    // init can still choose one.
    if (_adapter) return;
    _platform = platform;
    if (platform == IOS)
        _adapter = &IOSInAppPurchase::getInstance();
    else if (platform == ANDROID)
        _adapter = &AndroidInAppPurchase::getInstance();
    else if (platform == AMAZON)
        _adapter = &AmazonInAppPurchase::getInstance();
    if (!_adapter) return;

    // Builds one callback per result. The text and type are kept as bare pointers, so they must be
    // string constants that outlive the adapter.
    auto handler = [this](const char* logText, const char* type) {
        return [this, logText, type](const std::any& payload) { handle(logText, type, payload); };
    };
    _adapter->onProdDetailsSuccess = handler("get products details success", PROD_DETAILS_SUCCESS);
    _adapter->onProdDetailsFailed = handler("get products details failed", PROD_DETAILS_FAILED);
    _adapter->onServiceUnavailable = handler("InApp service unavailable", SERVICE_UNAVAILABLE);
    _adapter->onPurchaseSuccess = handler("InApp purchase success", PURCHASE_SUCCESS);
    _adapter->onPurchaseCanceled = handler("InApp purchase canceled", PURCHASE_CANCELED);
    _adapter->onPurchaseFailed = handler("InApp purchase failed", PURCHASE_FAILED);

    // Started after the callbacks are set, because a ready service lists owned items and may
    // report purchases straight away. It also calls onServiceUnavailable when billing is not
    // supported.
    if (platform == ANDROID)
        AndroidInAppPurchase::getInstance().startService(platform::Settings::instance().store.androidPublicKey);
}

// Covers a missing or unsupported adapter by raising SERVICE_UNAVAILABLE itself, so that the
// listener hears of it even when there is no adapter to call back.
bool InAppPurchase::adapterReady() {
    if (_adapter && _adapter->isSupported()) return true;
    InAppPurchaseEvent event(SERVICE_UNAVAILABLE, {});
    dispatchEvent(event);
    return false;
}

// prodId is only logged; the store is asked with storeId.
bool InAppPurchase::purchase(const std::string& prodId, const std::string& storeId) {
    Log::info(Log::DEFAULT, "Purchase a product");
    Log::infoJSON(Log::DEFAULT, prodId);
    if (!adapterReady()) return false;
    return _adapter->purchase(storeId);
}

bool InAppPurchase::getProducts(const std::vector<std::string>& storeIds) {
    Log::info(Log::DEFAULT, "Get inApp products");
    Log::infoJSON(Log::DEFAULT, storeIds);
    if (!adapterReady()) return false;
    return _adapter->getProducts(storeIds);
}

void InAppPurchase::finishPurchase(const purchaseData& data) {
    if (_adapter) _adapter->finishPurchase(data);
}

void InAppPurchase::handle(const char* logText, const char* type, const std::any& payload) {
    Log::info(Log::DEFAULT, logText);
    Log::infoJSON(Log::DEFAULT, payloadJson(payload));
    // The payload passes through unchanged, so listeners must cast it to the type that belongs to
    // the event.
    InAppPurchaseEvent event(type, payload);
    dispatchEvent(event);
}

}  // namespace tozzle
