/*
 * Checks the player's booster quantities: how a sync replaces them, how using one is recorded, and
 * how they are stored, cleared and copied. A use lowers the local quantity at once and queues a
 * request in BatchRequestService for the current profile, so the server need not be running.
 * UserProducts::create hands back the same object for a player who is already loaded, which lets a
 * listener set earlier observe a later sync. A restart between steps shows which values were
 * really stored.
 */
#include <gtest/gtest.h>

#include <optional>

#include "game/Services/BatchRequestService.h"
#include "game/Services/DataService.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/GridData.h"
#include "game/profiles/UserProducts.h"
#include "game/profiles/UserProfile.h"
#include "game/profiles/UserProgress.h"
#include "support/PlayerDataEnvironment.h"

namespace tozzle {
namespace {

using nlohmann::json;
using test::PlayerDataEnvironment;

// Both halves of a pair are json rather than string and int, so a test can also build entries with
// a null id or a text quantity.
json productsReply(const std::vector<std::pair<json, json>>& entries) {
    // Starting from an explicit array makes an empty input produce [], a valid empty list. A
    // default json value would be null.
    json list = json::array();
    for (const auto& [id, value] : entries) {
        list.push_back({{"class", {"product"}}, {"properties", {{"productId", id}, {"properties", {{"value", value}}}}}});
    }
    return {{"properties", list}};
}

class UserProductsTest : public ::testing::Test {
protected:
    PlayerDataEnvironment env;
    std::optional<bool> synced;
    std::shared_ptr<UserProducts> createSynced(const std::string& uuid) {
        synced.reset();
        // The callback is passed to create and writes to the fixture's member, which stays valid
        // after this helper returns.
        auto products = UserProducts::create(uuid, true, [this](bool ok) { synced = ok; });
        EXPECT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return synced.has_value(); }));
        return products;
    }
};

TEST_F(UserProductsTest, ASyncReplacesTheListEntryByEntry) {
    env.startServer();
    env.state.editPlayer("p1", [](auto& p) { p.products = {{"BST_HAMMER", 2}, {"BST_BOMB", 0}, {"BST_CROSS", 5}}; });
    auto stored = UserProducts::create("p1", false);
    stored->setProductQuantity("BST_OLD", 9);
    int updates = 0;
    // Added after the quantity was set, so the updates counted below come from the sync.
    stored->addEventListener(UserProducts::UPDATE_PRODUCTS, [&](platform::Event&) { ++updates; });
    auto products = createSynced("p1");
    // Being the same object is what makes the count meaningful, since the listener was attached
    // through the earlier pointer.
    ASSERT_EQ(products, stored);
    EXPECT_TRUE(*synced);
    // One update for each of the three entries in the reply, including BST_BOMB with quantity 0.
    // Dropping BST_OLD adds none.
    EXPECT_EQ(updates, 3);
    ASSERT_EQ(products->data.size(), 3u);
    EXPECT_EQ(products->data[0].prodId, "BST_HAMMER");
    EXPECT_EQ(products->getProductQuantity("BST_CROSS"), 5);
    // A product dropped by the sync reads as 0, just like one never owned, so callers need no
    // separate check for ownership.
    EXPECT_EQ(products->getProductQuantity("BST_OLD"), 0);
    EXPECT_EQ(products->getProductQuantity("NEVER_OWNED"), 0);
}

TEST_F(UserProductsTest, AFailedSyncKeepsTheStoredQuantities) {
    env.startServer();
    auto stored = UserProducts::create("p1", false);
    stored->setProductQuantity("BST_HAMMER", 3);
    env.restart();
    env.state.failResource("products", 500);
    auto products = createSynced("p1");
    EXPECT_FALSE(*synced);
    EXPECT_EQ(products->getProductQuantity("BST_HAMMER"), 3);

    // Replies of the wrong form change nothing either.
    for (const json& reply : {json{{"nothing", 1}}, json{{"properties", {{"productId", "X"}}}},
                              productsReply({{"BST_BOMB", 1}, {"BST_CROSS", "many"}}),
                              productsReply({{nullptr, 1}})}) {
        // The third reply starts with a valid BST_BOMB entry and then has a text quantity.
        // BST_BOMB must still read 0 afterwards, so the entries are checked before any is applied.
        EXPECT_FALSE(products->applyProducts(reply)) << reply.dump();
        EXPECT_EQ(products->getProductQuantity("BST_HAMMER"), 3);
        EXPECT_EQ(products->getProductQuantity("BST_BOMB"), 0);
    }
    // An empty list empties the products.
    EXPECT_TRUE(products->applyProducts(productsReply({})));
    EXPECT_TRUE(products->data.empty());
}

TEST_F(UserProductsTest, UsingABoosterCountsItDownAndQueuesTheUse) {
    auto profile = UserProfile::create("p1", nullptr, false);
    // The use is queued under the current profile, so it has to be set before useProduct is
    // called.
    DataService::getInstance().setCurrentProfile(profile);
    auto products = UserProducts::create("p1", false);
    products->setProductQuantity("BST_HAMMER", 1);
    int updates = 0;
    products->addEventListener(UserProducts::UPDATE_PRODUCTS, [&](platform::Event&) { ++updates; });

    EXPECT_TRUE(products->useProduct("BST_HAMMER"));
    EXPECT_EQ(products->getProductQuantity("BST_HAMMER"), 0);
    EXPECT_EQ(updates, 1);
    // The quantity is now 0, so this is refused, as is the booster never owned below. A refused
    // use sends no update and adds nothing to the queue, which is why one entry is expected there.
    EXPECT_FALSE(products->useProduct("BST_HAMMER"));
    EXPECT_FALSE(products->useProduct("BST_BOMB"));
    EXPECT_EQ(updates, 1);
    const auto& queue = BatchRequestService::getInstance().queue("p1");
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0].uri, "/v0.3/user/p1/products");
    EXPECT_EQ(queue[0].data, json({{"productId", "BST_HAMMER"}}));

    env.restart();
    // The lowered quantity survives a restart, so a use that is still queued cannot be repeated by
    // closing the game.
    EXPECT_EQ(UserProducts::create("p1", false)->getProductQuantity("BST_HAMMER"), 0);
}

TEST_F(UserProductsTest, ABoosterUseReportsTheRunningLevelElseTheLastOpenOne) {
    auto profile = UserProfile::create("p1", nullptr, false);
    DataService::getInstance().setCurrentProfile(profile);
    auto progress = UserProgress::create("p1", false);
    profile->setProgress(progress);
    // Levels 1 to 3 are passed, which opens level 4. That is the level reported while no grid data
    // is loaded.
    for (int level = 1; level <= 3; ++level) progress->updateProgress(level, 10, 1);
    EXPECT_EQ(UserProducts::boosterUsedValues("BST_HAMMER"),
              json({{"st1", "BST_HAMMER"}, {"st2", "in_level"}, {"l", "4"}}));
    pugi::xml_document level;
    ASSERT_TRUE(level.load_string("<level id=\"7\" moves=\"20\"/>"));
    auto grid = Grid::getInstance();
    // Grid is a shared instance, and giving it level data is what makes a level count as running.
    // The id 7 lies outside the player's progress, so the two sources cannot be confused.
    grid->gridData = std::make_shared<GridData>();
    grid->gridData->init(level.child("level"));
    EXPECT_EQ(UserProducts::boosterUsedValues("BST_BOMB")["l"], "7");
    // Besides showing the return to level 4, this keeps level 7 from staying in the shared grid
    // for later tests.
    grid->dispose();
    EXPECT_EQ(UserProducts::boosterUsedValues("BST_BOMB")["l"], "4");
}

TEST_F(UserProductsTest, ClearingEmptiesWithoutAnnouncing) {
    auto products = UserProducts::create("-guest", false);
    products->setProductQuantity("BST_HAMMER", 2);
    products->setProductQuantity("BST_BOMB", 1);
    int updates = 0;
    products->addEventListener(UserProducts::UPDATE_PRODUCTS, [&](platform::Event&) { ++updates; });
    // Listeners are not told, so code that displays quantities has to refresh by itself after this
    // call.
    products->clearAllProducts();
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(products->getProductQuantity("BST_HAMMER"), 0);
    env.restart();
    // The emptied list was stored too; otherwise the two boosters would be back after the restart.
    EXPECT_TRUE(UserProducts::create("-guest", false)->data.empty());
}

TEST_F(UserProductsTest, CopyFromTakesAnotherPlayersStoredList) {
    UserProducts::create("12345", false)->setProductQuantity("BST_CROSS", 4);
    // The last argument names the player whose stored list is taken over, while the new object
    // keeps its own id.
    auto guest = UserProducts::create("-guest", false, {}, "12345");
    EXPECT_EQ(guest->uuid, "-guest");
    EXPECT_EQ(guest->getProductQuantity("BST_CROSS"), 4);
    guest->setProductQuantity("BST_CROSS", 1);
    // The source still has 4 after the guest's change to 1, so the two players share no list after
    // the copy.
    EXPECT_EQ(UserProducts::create("12345", false)->getProductQuantity("BST_CROSS"), 4);
}

}  // namespace
}  // namespace tozzle
