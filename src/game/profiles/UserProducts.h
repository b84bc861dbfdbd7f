#pragma once
// How many of each product (the boosters) the player owns. Stored per player in the record
// "products_" + id (key `products`), replaced from the server's list at login, raised by
// purchases, lowered when a booster is used; every change of a count is announced with
// "update_products".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/EventDispatcher.h"

namespace platform {
class StorageRecord;
}

namespace tozzle {

class UserProducts : public platform::EventDispatcher, public std::enable_shared_from_this<UserProducts> {
public:
    static constexpr const char* TYPE_NAME = "com.brindlewick.profiles.UserProducts";
    static constexpr const char* RECORD_KEY = "products";
    static constexpr const char* UPDATE_PRODUCTS = "update_products";  // no data
    using SyncCallback = std::function<void(bool)>;

    struct Entry {
        std::string prodId;
        int quantity = 0;
    };

    static std::shared_ptr<UserProducts> create(const std::string& uuid, bool sync = true, SyncCallback onSync = {},
                                                const std::string& copyFrom = "");

    UserProducts() = default;

    std::string uuid;
    std::vector<Entry> data;        // one entry per product id, in order of first appearance
    SyncCallback onSyncCallback;

    void setProductQuantity(const std::string& productId, int quantity);
    int getProductQuantity(const std::string& productId) const;
    // Uses one of the product: false, changing nothing, when the player owns none.
    bool useProduct(const std::string& productId);
    void clearAllProducts();
    void syncServerData();
    void flushLocal();
    void dispose();

    // The "BoosterUsed" analytics values for a use of the product now: the running level,
    // else the current player's last open level.
    static nlohmann::json boosterUsedValues(const std::string& productId);

    // Applies a products reply; false (nothing changed) when its form is wrong.
    bool applyProducts(const nlohmann::json& reply);

    nlohmann::json storedProperties() const;
    void assignStoredProperties(const nlohmann::json& props);

private:
    // Sets the count in the list only: no write, no announcement.
    void putQuantity(const std::string& productId, int quantity);
    void onSyncFailed();

    std::shared_ptr<platform::StorageRecord> record_;
};

}  // namespace tozzle
