// A product catalogue as the player's stored copy (what the server's XML reply leaves), read
// back by the game, and every look-up the shops make of it.
#include "FuzzEnvironment.h"
#include "game/Services/ProductService.h"
#include "game/Services/StorageService.h"
#include "platform/storage/StorageRecord.h"

namespace {

int run(const std::uint8_t* data, std::size_t size) {
    using tozzle::ProductService;
    tozzle::fuzz::setUp();
    auto record = tozzle::StorageService::getInstance().getProducts("fuzz");
    record->data()["xml"] = std::string(tozzle::fuzz::text(data, size));
    auto& products = ProductService::getInstance();
    products.loadLocalProducts("fuzz");
    for (const char* id : {ProductService::BST_HAMMER, ProductService::PR_BARS_10, ProductService::PR_UNLOCK_LOCATION,
                           ProductService::PR_LIVES_REFILL, "", "x"}) {
        auto product = ProductService::getProducts(id);
        for (const char* disc : {"", ProductService::DS_BEGIN_LEVEL, ProductService::DS_UNLOCK_LOCATION_FRIEND_2})
            (void)ProductService::getPrice(product, disc);
        (void)ProductService::getProperty(product, "store_id");
        (void)ProductService::getPropertyInt(product, "quantity");
    }
    (void)ProductService::getProductByStoreId("com.tozzlemoor.bars10");
    return 0;
}

const tozzle::fuzz::Register target("catalogue", run);

}  // namespace
