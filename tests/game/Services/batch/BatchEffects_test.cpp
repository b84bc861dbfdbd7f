/*
 * Follows changes through the batch queue to the server and back: one run plays, buys and uses
 * products and flushes, then a restarted run logs in and reads the results. login() syncs profile,
 * progress and products and makes the profile current, which the builders need. The server's state
 * outlives env.restart(), so it links the two runs.
 */
#include <gtest/gtest.h>

#include <optional>

#include "BatchTestSupport.h"
#include "game/profiles/UserProducts.h"
#include "game/profiles/UserProgress.h"

namespace tozzle {
namespace {

using test::flushAndWait;
using test::PlayerDataEnvironment;

// What the queue delivered shows in the next run's syncs.
class BatchEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.startServer();
        env.state.addPlayer("42", {{"ingameCoins", 100}, {"ingameMoney", 10}});
        env.state.editPlayer("42", [](auto& p) { p.products = {{"BST_BOMB", 2}}; });
        env.state.setPrice("BST_HAMMER", 30);
    }
    template <class T>
    static void waitForSync(const std::shared_ptr<T>& object, std::optional<bool>& synced) {
        // An empty value means that no answer has come yet, false that the sync failed; the two
        // are checked apart.
        ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return synced.has_value(); }));
        ASSERT_TRUE(*synced);
        // The callback refers to a local variable of login(), so it must not stay set once login()
        // returns, or a later sync would write to a dead variable.
        object->onSyncCallback = nullptr;
    }
    // A login of player 42: profile, progress and products synced from the server.
    void login() {
        std::optional<bool> a, b, c;
        profile = UserProfile::create("42", nullptr, true, [&](bool ok) { a = ok; });
        waitForSync(profile, a);
        auto progress = UserProgress::create("42", true, [&](bool ok) { b = ok; });
        waitForSync(progress, b);
        profile->setProgress(progress);
        auto products = UserProducts::create("42", true, [&](bool ok) { c = ok; });
        waitForSync(products, c);
        profile->setProducts(products);
        // Set last, so that the current profile already has its progress and products attached.
        DataService::getInstance().setCurrentProfile(profile);
    }
    PlayerDataEnvironment env;
    std::shared_ptr<UserProfile> profile;
};

TEST_F(BatchEffectsTest, WinsPurchasesAndUsesShowInTheNextRun) {
    login();
    ASSERT_EQ(profile->products()->getProductQuantity("BST_BOMB"), 2);
    auto& batch = BatchRequestService::getInstance();
    batch.startLevel(0, 1);
    batch.endLevel(0, 1800, 3, 1, 0, 4, 50, "win");
    batch.buyProduct("BST_HAMMER", "", "coins");
    // Goes through the products object rather than the batch service, to show that using a product
    // there reaches the queue as well.
    EXPECT_TRUE(profile->products()->useProduct("BST_BOMB"));
    // The flush has to end before the restart, or the second login could read the server's state
    // too early.
    EXPECT_EQ(flushAndWait("42"), "done");

    env.restart();
    login();
    auto level1 = profile->progress()->getLevelProgress(1);
    ASSERT_NE(level1, nullptr);
    EXPECT_EQ(level1->score, 1800);
    EXPECT_EQ(level1->keys, 3);
    // 100 coins less the price of 30 leaves 70. The purchase was in coins, so the 10 crystals
    // stay, and one of the two bombs is gone.
    EXPECT_EQ(profile->ingameCoins(), 70);
    EXPECT_EQ(profile->ingameCrystals(), 10);
    EXPECT_EQ(profile->products()->getProductQuantity("BST_HAMMER"), 1);
    EXPECT_EQ(profile->products()->getProductQuantity("BST_BOMB"), 1);
}

}  // namespace
}  // namespace tozzle
