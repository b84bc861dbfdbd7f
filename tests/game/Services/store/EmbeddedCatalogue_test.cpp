/*
 * Checks the content of the catalogue built into the game, which is what a player without a stored
 * copy gets. The fixture loads it once per test, and the tests then read products, prices and
 * properties through the static look-ups of the product service. They compare fixed values where
 * the exact price matters and otherwise only relations, such as a discount being lower than the
 * full price. Prices come back as text, so they are converted before being compared by size.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "StoreTestKit.h"

namespace tozzle {
namespace {

using PS = ProductService;

class EmbeddedCatalogueTest : public test::StoreTest {
protected:
    // No catalogue was ever stored for this player, so the local load falls through to the
    // embedded one. The base class is constructed first, so its set-up is done by the time this
    // runs.
    EmbeddedCatalogueTest() { ProductService::getInstance().loadLocalProducts("nobody"); }
};

// What the shipped catalogue must sell: every product the game names, with a price the
// purchases can charge and the properties its buyers read.
TEST_F(EmbeddedCatalogueTest, HoldsEveryProductTheGameNames) {
    struct Case {
        const char* prodId;
        std::string currency;
        std::optional<std::string> amount;  // nullopt: any price of that currency
        std::vector<std::pair<std::string, std::string>> properties;
    };
    // Amounts are compared as text: "15" for the refill must read exactly so, and "15.0" would not
    // match. Rows with nullopt leave the price free to change without touching the test.
    const std::vector<Case> cases = {
        {PS::PR_BARS_10, "USD", "0.99", {{"crystals", "10"}, {"store_id", "com.tozzlemoor.game.bars_10"}}},
        {PS::PR_BARS_40, "USD", "3.99", {{"crystals", "40"}, {"store_id", "com.tozzlemoor.game.bars_40"}}},
        {PS::PR_BARS_100, "USD", "8.99", {{"crystals", "100"}, {"store_id", "com.tozzlemoor.game.bars_100"}}},
        {PS::PR_BARS_250, "USD", "19.99", {{"crystals", "250"}, {"store_id", "com.tozzlemoor.game.bars_250"}}},
        {PS::PR_BARS_550, "USD", "39.99", {{"crystals", "550"}, {"store_id", "com.tozzlemoor.game.bars_550"}}},
        {PS::PR_COINS_1500, PS::CR_CRYSTALS, std::nullopt, {{"coins", "1500"}}},
        {PS::PR_COINS_3000, PS::CR_CRYSTALS, std::nullopt, {{"coins", "3000"}}},
        {PS::PR_COINS_10000, PS::CR_CRYSTALS, std::nullopt, {{"coins", "10000"}}},
        {PS::PR_COINS_25000, PS::CR_CRYSTALS, std::nullopt, {{"coins", "25000"}}},
        {PS::PR_COINS_55000, PS::CR_CRYSTALS, std::nullopt, {{"coins", "55000"}}},
        {PS::BST_CROSSBLASTER, PS::CR_CRYSTALS, std::nullopt, {}},
        {PS::BST_COLORBOMB, PS::CR_CRYSTALS, std::nullopt, {}},
        {PS::BST_HAMMER, PS::CR_CRYSTALS, std::nullopt, {}},
        {PS::BST_TRACTOR, PS::CR_CRYSTALS, std::nullopt, {}},
        {PS::BST_5MOVES, PS::CR_CRYSTALS, std::nullopt, {}},
        {PS::PR_MOVES_5, PS::CR_CRYSTALS, std::nullopt, {}},
        {PS::PR_LIVES_REFILL, PS::CR_CRYSTALS, "15", {}},
        {PS::PR_UNLOCK_LOCATION, PS::CR_CRYSTALS, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        auto product = PS::getProducts(c.prodId);
        // The ASSERT lines end the whole test at the first product or price that is absent,
        // because the lines after them dereference both.
        ASSERT_NE(product, nullptr) << c.prodId;
        auto price = PS::getPrice(product);
        ASSERT_TRUE(price.has_value()) << c.prodId;
        EXPECT_EQ(price->currency, c.currency) << c.prodId;
        if (c.amount) {
            EXPECT_EQ(price->amount, *c.amount) << c.prodId;
        }
        // std::stod throws on text that is no number, so this line also fails the test for a price
        // that cannot be read.
        EXPECT_GE(std::stod(price->amount), 0) << c.prodId;
        // A property the entry lacks reads as empty text, which differs from the expected value
        // and fails here.
        for (const auto& [name, value] : c.properties) EXPECT_EQ(PS::getProperty(product, name), value) << c.prodId;
    }
    EXPECT_EQ(PS::getPrice(PS::getProducts(PS::PR_BARS_10))->stringValue, "USD 0.99");
    EXPECT_EQ(PS::getPrice(PS::getProducts(PS::PR_BARS_10))->amountUSD, "0.99");
}

TEST_F(EmbeddedCatalogueTest, BoostersOpenAtALevelAndCostLessBeforeALevel) {
    for (const char* id : {PS::BST_CROSSBLASTER, PS::BST_COLORBOMB, PS::BST_HAMMER, PS::BST_TRACTOR, PS::BST_5MOVES}) {
        auto product = PS::getProducts(id);
        // A missing or unreadable number reads as 0, so demanding more than 0 also proves that the
        // property is present.
        EXPECT_GT(PS::getPropertyInt(product, "open_level"), 0) << id;
        EXPECT_GT(PS::getPropertyInt(product, "value"), 0) << id;
        auto full = PS::getPrice(product);
        auto before = PS::getPrice(product, PS::DS_BEGIN_LEVEL);
        ASSERT_TRUE(full && before) << id;
        EXPECT_EQ(before->currency, PS::CR_CRYSTALS) << id;
        // Compared as numbers, since as text "10" would sort before "9".
        EXPECT_LT(std::stod(before->amount), std::stod(full->amount)) << id;
    }
}

TEST_F(EmbeddedCatalogueTest, EachHelpingFriendLowersTheLocationUnlock) {
    auto product = PS::getProducts(PS::PR_UNLOCK_LOCATION);
    // Starts at the undiscounted price and then holds the price of the previous step. Each
    // discount must be strictly lower than the one before: 20, 15, 10, 0 would pass, while 20, 15,
    // 15, 0 would fail at the second friend.
    double last = std::stod(PS::getPrice(product)->amount);
    for (const char* disc : {PS::DS_UNLOCK_LOCATION_FRIEND_1, PS::DS_UNLOCK_LOCATION_FRIEND_2,
                             PS::DS_UNLOCK_LOCATION_FRIEND_3}) {
        auto price = PS::getPrice(product, disc);
        ASSERT_TRUE(price.has_value()) << disc;
        EXPECT_LT(std::stod(price->amount), last) << disc;
        EXPECT_GE(std::stod(price->amount), 0) << disc;
        last = std::stod(price->amount);
    }
}

TEST_F(EmbeddedCatalogueTest, BarPacksCarryTheirStoreRegistration) {
    for (const char* id : {PS::PR_BARS_10, PS::PR_BARS_40, PS::PR_BARS_100, PS::PR_BARS_250, PS::PR_BARS_550}) {
        auto product = PS::getProducts(id);
        // A missing id becomes empty text, and a look-up by empty text finds nothing, so the
        // ASSERT below catches that case too.
        auto storeId = PS::getProperty(product, "store_id").value_or("");
        EXPECT_FALSE(PS::getProperty(product, "store_check").value_or("").empty()) << id;
        // The way back from store id to product must end at the same pack. If two packs shared an
        // id, at least one of them would come back as the other.
        auto found = PS::getProductByStoreId(storeId);
        ASSERT_NE(found, nullptr) << id;
        EXPECT_STREQ(found->document_element().child_value("productId"), id);
    }
}

}  // namespace
}  // namespace tozzle
