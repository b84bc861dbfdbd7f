/*
 * Checks how UpdateService settles on a minimum app version and when that minimum forces an
 * update. Tests call init(), which takes up the stored minimum or else the build's own version,
 * and then, where the network matters, sync(), which may replace the minimum from the "promo"
 * reply and reports back through ready. A restart() separates two runs, so a minimum seen after
 * the next init() must have come from storage.
 */
#include <gtest/gtest.h>

#include "ServicesTestKit.h"
#include "game/Common/Configs/AppConfig.h"
#include "platform/storage/StorageRecord.h"

using namespace tozzle;
using nlohmann::json;
using testsupport::GameReply;

namespace {

// The defaults make an item that can set the minimum. A test spoils one property at a time, such
// as the title or the update kind, to show that the item is then passed over.
json promo(const std::string& platformName, const json& version, const std::string& title = "AppUpdate",
           const std::string& update = "forced") {
    return {{"class", {"promo"}},
            {"properties", {{"title", title}, {"update", update}, {"platform", platformName}, {"version", version}}}};
}

struct UpdateServiceTest : test::ServicesTest {
    // Runs one sync against the reply and returns how often ready was called.
    int syncWith(GameReply reply) {
        server.replyOnce("GET", "promo", std::move(reply));
        int ready = 0;
        UpdateService::getInstance().sync([&] { ++ready; });
        EXPECT_TRUE(pumpUntil([&] { return ready > 0; }));
        // Settling on after the first call gives a repeated call of ready the chance to show in
        // the count.
        settle(10);
        return ready;
    }
    // Takes json rather than text so that a number or malformed text can be stored as it is. Call
    // it before init(), which reads the record.
    void storeMinimum(const json& version) {
        auto record = StorageService::getInstance().getUpdate();
        record->data()["minAppVersion"] = version;
        record->flush();
    }
    std::string own() const { return AppConfig::appVersion(); }  // 1000000 for 1.0.0
};

TEST_F(UpdateServiceTest, WithoutAStoredMinimumTheBuildsOwnVersionHolds) {
    auto& update = UpdateService::getInstance();
    update.init();
    EXPECT_EQ(update.minAppVersion(), own());
    EXPECT_FALSE(update.forceUpdate());
    server.stop();
    int ready = 0;
    update.sync([&] { ++ready; });
    ASSERT_TRUE(pumpUntil([&] { return ready > 0; }));
    settle(10);
    EXPECT_EQ(ready, 1);
    EXPECT_FALSE(update.forceUpdate());
}

TEST_F(UpdateServiceTest, ForceUpdateComparesTheVersionsAsNumbers) {
    // The table below is built around this version and means nothing with another one.
    ASSERT_EQ(own(), "1000000");
    // "999999" would be the larger one if compared as text, since "9" sorts after "1"; as a number
    // it is below 1000000 and forces nothing. Text that is not a plain number forces nothing
    // either, while spaces around a number do no harm.
    const std::pair<json, bool> cases[] = {
        {"1000000", false}, {"1000001", true}, {"999999", false}, {1000001, true},
        {"1.0.1", false},   {"abc", false},    {"", false},       {" 1000001 ", true},
    };
    for (const auto& [minimum, forced] : cases) {
        restart();
        storeMinimum(minimum);
        UpdateService::getInstance().init();
        EXPECT_EQ(UpdateService::getInstance().forceUpdate(), forced) << minimum.dump();
    }
}

TEST_F(UpdateServiceTest, TheLastMatchingForcedUpdateOfThisPlatformWinsAndIsStored) {
    UpdateService::getInstance().init();
    // The second android item replaces 1002000 with 1001000 although it is lower: position
    // decides, not size. The higher versions 9000000, 5000000 and 6000000 fail on platform, title
    // and update kind.
    const json items = json::array({promo("android", "1002000"), promo("ios", "9000000"),
                                    promo("android", "1001000"), promo("android", "5000000", "Other"),
                                    promo("android", "6000000", "AppUpdate", "soft")});
    EXPECT_EQ(syncWith(GameReply::properties(items)), 1);
    EXPECT_EQ(UpdateService::getInstance().minAppVersion(), "1001000");
    EXPECT_TRUE(UpdateService::getInstance().forceUpdate());
    restart();
    UpdateService::getInstance().init();
    EXPECT_EQ(UpdateService::getInstance().minAppVersion(), "1001000");
}

TEST_F(UpdateServiceTest, FailuresKeepTheStoredMinimumAndStillCallReadyOnce) {
    // This is above the build's 1000000, so a failure that fell back to the own version would show
    // in both minAppVersion() and forceUpdate().
    storeMinimum("1001000");
    UpdateService::getInstance().init();
    const GameReply failures[] = {
        GameReply::status(500),
        GameReply::json({{"nothing", 1}}),
        GameReply::properties({{"title", "AppUpdate"}}),                 // not a list
        GameReply::properties(json::array({json::object()})),             // an item without properties
        GameReply::properties(json::array()),                             // silence lowers nothing
        GameReply::properties(json::array({promo("ios", "1")})),          // another platform
    };
    for (const auto& reply : failures) {
        EXPECT_EQ(syncWith(reply), 1);
        EXPECT_EQ(UpdateService::getInstance().minAppVersion(), "1001000");
    }
    restart();
    UpdateService::getInstance().init();
    EXPECT_TRUE(UpdateService::getInstance().forceUpdate());
}

TEST_F(UpdateServiceTest, AReadyCallbackThatThrowsIsNotCalledTwice) {
    UpdateService::getInstance().init();
    server.replyOnce("GET", "promo", GameReply::properties(json::array()));
    int ready = 0;
    UpdateService::getInstance().sync([&] {
        // Counted before the throw: if sync() took the exception for a failed reply and called
        // ready again, the count would be 2.
        ++ready;
        throw std::runtime_error("splash failed");
    });
    ASSERT_TRUE(pumpUntil([&] { return ready > 0; }));
    settle(10);
    EXPECT_EQ(ready, 1);
}

}  // namespace
