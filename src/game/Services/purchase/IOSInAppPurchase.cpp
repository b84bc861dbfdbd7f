/*
 * Carries an iOS transaction from the store through the receipt check to the game. A successful
 * purchase goes from onStoreEvent to verifyReceipt, whose HTTP answer arrives later in onVerified;
 * that either asks the sandbox, leaves the transaction open or calls onPurchaseSuccess. _checking
 * holds the ids between the first request and the final answer, and _reporting holds one id just
 * while onPurchaseSuccess runs. finishPurchase must therefore be called from inside that callback.
 */
#include "game/Services/purchase/IOSInAppPurchase.h"

#include <chrono>
#include <stdexcept>

#include "game/Common/Utils/Singleton.h"
#include "game/com/Log.h"
#include "game/profiles/JsonValues.h"
#include "platform/core/Crypto.h"
#include "platform/native/IOSStore.h"
#include "platform/net/HttpLoader.h"
#include "platform/runtime/Settings.h"

namespace tozzle {


IOSInAppPurchase& IOSInAppPurchase::getInstance() { return Singleton<IOSInAppPurchase>::instance(); }

void IOSInAppPurchase::reset() { Singleton<IOSInAppPurchase>::reset(); }

IOSInAppPurchase::IOSInAppPurchase() : _extension(platform::IOSStore::shared()) {
    if (Singleton<IOSInAppPurchase>::exists()) throw std::logic_error(SINGLETON_ERROR);
    Singleton<IOSInAppPurchase>::claim();
    if (!_extension->isSupported()) return;
    _listener = _extension->addEventListener([this](const platform::StoreEvent& e) { onStoreEvent(e); });
    // Needed because finishing a transaction ends the store's redelivery of it: it must stay open
    // until the receipt has passed and the game has credited the purchase.
    _extension->setManualTransactionMode(true);
}

IOSInAppPurchase::~IOSInAppPurchase() {
    *_alive = false;
    if (_listener) _extension->removeEventListener(_listener);
}

bool IOSInAppPurchase::isSupported() { return _extension->isSupported(); }

bool IOSInAppPurchase::isAvailable() {
    if (_extension->isSupported() && _extension->canMakePayments()) return true;
    call(onServiceUnavailable);
    return false;
}

bool IOSInAppPurchase::purchase(const std::string& storeId) {
    return askWhenAvailable([&] { _extension->purchase(storeId, 1); });
}

bool IOSInAppPurchase::getProducts(const std::vector<std::string>& storeIds) {
    return askWhenAvailable([&] { _extension->loadProductDetails(storeIds); });
}

void IOSInAppPurchase::finishPurchase(const purchaseData& data) {
    // The empty test matters because _reporting is empty outside a report: without it, data with
    // no transaction id would match and finish nothing in particular.
    if (data.transId.empty() || data.transId != _reporting) {
        Log::warning(Log::DEFAULT, "iOS purchase: transaction ", data.transId, " is not being reported");
        return;
    }
    _extension->finishTransaction(data.transId);
}

// Joined by hand, which is sound because the Base64 alphabet holds no character that JSON must
// escape. The receipt "abc" gives {"receipt-data" : "YWJj"}.
std::string IOSInAppPurchase::receiptBody(const std::string& receipt) {
    return "{\"receipt-data\" : \"" + platform::Crypto::base64Encode(receipt) + "\"}";
}

void IOSInAppPurchase::onStoreEvent(const platform::StoreEvent& event) {
    using S = platform::IOSStore;
    const std::string transactionId = JsonValues::text(event.data, "transactionId").value_or("");
    if (event.type == S::PURCHASE_SUCCEEDED) {
        // A transaction handed over again while its check runs is checked once.
        if (!transactionId.empty() && _checking.insert(transactionId).second) verifyReceipt(event.data, false);
    } else if (event.type == S::PURCHASE_CANCELLED) {
        // Nothing was bought, so there is no credit to wait for and the transaction is closed
        // before the game hears of it.
        _extension->finishTransaction(transactionId);
        call(onPurchaseCanceled, event.data);
    } else if (event.type == S::PURCHASE_FAILED) {
        _extension->finishTransaction(transactionId);
        call(onPurchaseFailed, event.data);
    } else if (event.type == S::PRODUCT_DETAILS_LOADED) {
        // A copy of the valid products, nothing when the store sends none.
        const auto valid = event.data.is_object() ? event.data.find("validProducts") : event.data.end();
        if (event.data.is_object() && valid != event.data.end() && valid->is_array())
            call(onProdDetailsSuccess, nlohmann::json(*valid));
        else
            call(onProdDetailsSuccess);
    } else if (event.type == S::PRODUCT_DETAILS_FAILED) {
        call(onProdDetailsFailed, event.data);
    }
}

// Returns at once; the result comes through the callbacks. The sandbox flag picks the address and
// travels with the request, so that onVerified knows which service answered.
void IOSInAppPurchase::verifyReceipt(const nlohmann::json& transaction, bool sandbox) {
    const auto& store = platform::Settings::instance().store;
    platform::HttpRequest request(platform::HttpRequest::Method::Post,
                                  sandbox ? store.iosSandboxReceiptUrl : store.iosReceiptUrl,
                                  std::chrono::milliseconds(VERIFY_TIMEOUT_MS));
    const std::string receipt = JsonValues::text(transaction, "receipt").value_or("");
    request.body = platform::HttpRequest::Raw{"application/json", receiptBody(receipt)};
    platform::HttpCallbacks callbacks;
    // The request may outlive this object. The weak pointer expires with it, and a late answer is
    // then dropped before any member is touched.
    std::weak_ptr<bool> alive = _alive;
    callbacks.onResponse = [this, alive, transaction, sandbox](const platform::HttpResponse& response) {
        if (alive.lock()) onVerified(transaction, sandbox, response.body);
    };
    callbacks.onFailure = [this, alive, transactionId = JsonValues::text(transaction, "transactionId").value_or("")](
                              const platform::HttpError&) {
        if (!alive.lock()) return;
        Log::warning(Log::DEFAULT, "iOS receipt check failed to connect; transaction ", transactionId, " stays open");
        // Forgetting the id lets the store's next delivery of this transaction start a new check;
        // left in, it would be ignored as still running.
        _checking.erase(transactionId);
    };
    platform::HttpLoader::shared().send(std::move(request), std::move(callbacks));
}

void IOSInAppPurchase::onVerified(const nlohmann::json& transaction, bool sandbox, const std::string& body) {
    const std::string transactionId = JsonValues::text(transaction, "transactionId").value_or("");
    // An oversized reply becomes null and malformed text a discarded value, with no exception
    // thrown. Neither yields a status, so both end in the refusal below.
    const nlohmann::json reply =
        body.size() <= MAX_REPLY_BYTES ? nlohmann::json::parse(body, nullptr, false) : nlohmann::json();
    const nlohmann::json* statusValue = JsonValues::member(reply, "status");
    const auto status = statusValue && statusValue->is_number() ? JsonValues::integer(*statusValue) : std::nullopt;
    // Example: production answers 21007 with sandbox false, so the same transaction goes to the
    // sandbox. If the sandbox answers 21007 too, the flag is true and the transaction is refused,
    // which limits a check to two requests. The id stays in _checking during the second one.
    if (status == STATUS_SANDBOX_RECEIPT && !sandbox) return verifyReceipt(transaction, true);
    _checking.erase(transactionId);
    const nlohmann::json* receipt = JsonValues::member(reply, "receipt");
    // A good status alone does not pass: the reply must also hold a receipt object, from which the
    // item id is read below.
    if (status != STATUS_OK || !receipt || !receipt->is_object()) {
        Log::warning(Log::DEFAULT, "iOS receipt check refused transaction ", transactionId, " (status ",
                     status ? std::to_string(*status) : std::string("none"), "); it stays open");
        return;
    }
    // Opens the window in which finishPurchase accepts this id; it closes when the callback
    // returns, so a later call only logs a warning.
    _reporting = transactionId;
    call(onPurchaseSuccess, purchaseData{JsonValues::text(transaction, "productId").value_or(""), transactionId,
                                         JsonValues::text(*receipt, "item_id").value_or("")});
    _reporting.clear();
}

}  // namespace tozzle
