#pragma once
// Base of the desktop stand-ins for the device's three stores (the Android billing service,
// the iOS store, the Kindle store). Every purchase ends as the settings
// (store.desktopPurchase) or a test say: bought, cancelled, failed, the store unavailable,
// the item owned already, or an item the store does not know.
//
// What a store has sold and the game has not yet finished (consumed, its transaction
// finished, its receipt fulfilled) is kept on disk, as the store keeps it on its side, and
// handed to the game again when the game next starts the store: nothing bought is lost
// when the game ends between the sale and the crediting. Events arrive on a later frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/native/NativeExtension.h"
#include "platform/runtime/RuntimeListeners.h"

namespace platform {

class StorageRecord;

enum class StorePurchaseOutcome { Bought, Cancelled, Failed, Unavailable, AlreadyOwned, UnknownItem };

// "success", "cancel", "failure", "unavailable", "owned", "unknown"; another text warns
// and gives Bought.
StorePurchaseOutcome storeOutcomeNamed(const std::string& text);

struct StoreEvent {
    std::string type;  // the store's own event names
    nlohmann::json data;
};

class StoreStandIn : public NativeExtension {
public:
    using EventListener = std::function<void(const StoreEvent&)>;

    std::uint64_t addEventListener(EventListener listener);
    void removeEventListener(std::uint64_t id);

    // ---- desktop and test controls -----------------------------------------------------------
    bool supported() const { return supported_; }
    void setSupported(bool supported) { supported_ = supported; }
    StorePurchaseOutcome purchaseOutcome() const { return outcome_; }
    void setPurchaseOutcome(StorePurchaseOutcome outcome) { outcome_ = outcome; }
    // The sales not finished yet, oldest first, as kept on disk.
    nlohmann::json openPurchases() const;
    // A store that holds nothing for this device (tests).
    void forgetOpenPurchases();

protected:
    // `recordName` names the store's own record on disk.
    StoreStandIn(std::string extensionId, const std::string& recordName);

    void raise(const std::string& type, nlohmann::json data = nullptr);
    void raiseLater(const std::string& type, nlohmann::json data = nullptr);
    // Keeps a sale until it is finished; written through at once.
    void keepOpen(nlohmann::json sale);
    // Drops the oldest open sale whose `field` is `value`; false when there is none.
    bool closeOpen(const std::string& field, const std::string& value);
    // The text of a field of a stored sale; "" when it is missing or no text.
    static std::string textOf(const nlohmann::json& sale, const std::string& field);
    // An id no earlier run handed out either.
    static std::string newId(const std::string& prefix);

private:
    bool supported_ = true;
    StorePurchaseOutcome outcome_;
    std::shared_ptr<StorageRecord> record_;
    std::uint64_t lastListenerId_ = 0;
    RuntimeListeners<const StoreEvent&> listeners_;
};

}  // namespace platform
