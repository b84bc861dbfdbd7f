/*
 * Covers what DataService keeps between starts: the start counter, the account links, the server
 * clock and the last player. Creating the service counts a start, repairs the record and flushes
 * it. The tests use restart() to drop what is in memory, so that what is seen afterwards was
 * really stored. Later changes need flushLocal() first, except the last player, which
 * setCurrentProfile() flushes itself.
 */
#include <gtest/gtest.h>

#include "ServicesTestKit.h"
#include "game/profiles/UserProfile.h"
#include "platform/runtime/Clock.h"
#include "platform/storage/StorageRecord.h"

using namespace tozzle;
using nlohmann::json;

namespace {

struct DataServiceTest : test::ServicesTest {
    json stored() { return StorageService::getInstance().getData()->data(); }
    // The clock takes milliseconds, so 5000.75 becomes 5000750.
    static void setDeviceSeconds(double s) { platform::Clock::instance().setWallClock(static_cast<std::int64_t>(s * 1000)); }
};

TEST_F(DataServiceTest, FirstStartCountsOneAndWritesTheDefaults) {
    auto& data = DataService::getInstance();
    EXPECT_EQ(data.openAppCount(), 1);
    EXPECT_EQ(data.uuidLastPlay(), "");
    EXPECT_EQ(DataService::refProfile(), nullptr);
    EXPECT_EQ(data.fbAccessToken(), "");
    restart();
    const json expected = {{"openAppCount", 1},
                           {"shareData", {{"accountLinks", json::array()}, {"time", {{"server", 0}, {"last_calc_time", 0}, {"delta", 0}}}}}};
    // Compared before getInstance() is called again, because creating the service would already
    // raise the stored count to 2.
    EXPECT_EQ(stored(), expected);  // flushed at creation
    EXPECT_EQ(DataService::getInstance().openAppCount(), 2);
}

// A missing time or a shareData of the wrong type is filled with defaults, and the parts that are
// intact survive. A missing link list is left out when shareData is otherwise an object. The count
// going from 4 to 5 shows that the rest of the record was read.
TEST_F(DataServiceTest, MissingOrBrokenPartsOfTheRecordAreRebuilt) {
    struct Case {
        const char* name;
        json record;
        json shareData;
    };
    const json zero = {{"server", 0}, {"last_calc_time", 0}, {"delta", 0}};
    const json link = {{"uuidFb", "7"}, {"uuidGs", "-1"}, {"mergeRequired", true}};
    const Case cases[] = {
        {"no time", {{"openAppCount", 4}, {"shareData", {{"accountLinks", {link}}}}},
         {{"accountLinks", {link}}, {"time", zero}}},
        {"shareData not an object", {{"openAppCount", 4}, {"shareData", "x"}}, {{"accountLinks", json::array()}, {"time", zero}}},
        {"no links stays without", {{"openAppCount", 4}, {"shareData", {{"time", zero}, {"uuidLastPlay", "-1"}}}},
         {{"time", zero}, {"uuidLastPlay", "-1"}}},
    };
    for (const auto& c : cases) {
        // Ends the service of the case before, so the record can be replaced; the second restart
        // makes a new service read it.
        restart();
        auto record = StorageService::getInstance().getData();
        record->data() = c.record;
        record->flush();
        restart();
        EXPECT_EQ(DataService::getInstance().openAppCount(), 5) << c.name;
        EXPECT_EQ(stored()["shareData"], c.shareData) << c.name;
    }
    EXPECT_EQ(DataService::getInstance().uuidLastPlay(), "-1");
    // The last case left no link list at all, and the search has to cope with that and find
    // nothing.
    EXPECT_FALSE(DataService::getInstance().getAccountLink("-1"));
}

TEST_F(DataServiceTest, AccountLinksAreFoundByEitherIdOldestFirstAndStayStored) {
    auto& data = DataService::getInstance();
    EXPECT_FALSE(data.getAccountLink("7"));
    auto first = data.setAccountLink("7", "-1");
    data.setAccountLink("8", "-1");
    EXPECT_EQ(first.uuidFb(), "7");
    EXPECT_FALSE(first.mergeRequired());

    ASSERT_TRUE(data.getAccountLink("8"));
    EXPECT_EQ(data.getAccountLink("8")->uuidGs(), "-1");
    ASSERT_TRUE(data.getAccountLink("-1"));
    EXPECT_EQ(data.getAccountLink("-1")->uuidFb(), "7");  // the older of the two
    EXPECT_FALSE(data.getAccountLink("9"));

    data.getAccountLink("-1")->setMergeRequired(true);
    // The links are views of the same stored entry: a change made through one shows in another,
    // even one taken before the list grew.
    EXPECT_TRUE(first.mergeRequired());
    data.flushLocal();
    restart();
    auto& again = DataService::getInstance();
    ASSERT_TRUE(again.getAccountLink("7"));
    EXPECT_TRUE(again.getAccountLink("7")->mergeRequired());
    EXPECT_FALSE(again.getAccountLink("8")->mergeRequired());
}

TEST_F(DataServiceTest, ServerClockNeverGoesBackBetweenSyncs) {
    auto& data = DataService::getInstance();
    setDeviceSeconds(5000.75);
    EXPECT_EQ(data.getServerCurrentTime(), 5000);  // before any sync: the device clock

    // The device's 5000 whole seconds less the server's 1000 give a delta of 4000, which is taken
    // off later device times: 5030 gives 1030. At 4970 the sum gives 970 and at 5020 it gives
    // 1020, both below the last answer, so 1030 is held until 5031 gives 1031.
    data.setServerTime(1000);
    EXPECT_EQ(stored()["shareData"]["time"], json({{"server", 1000}, {"last_calc_time", 1000}, {"delta", 4000}}));
    EXPECT_EQ(data.getServerCurrentTime(), 1000);
    setDeviceSeconds(5030);
    EXPECT_EQ(data.getServerCurrentTime(), 1030);
    setDeviceSeconds(4970);  // the device clock is set back
    EXPECT_EQ(data.getServerCurrentTime(), 1030);
    setDeviceSeconds(5020);
    EXPECT_EQ(data.getServerCurrentTime(), 1030);
    setDeviceSeconds(5031);
    EXPECT_EQ(data.getServerCurrentTime(), 1031);

    // Saves the last answer given. After the restart the device's 5000 would give 1000, and the
    // stored 1031 holds it up.
    data.flushLocal();
    restart();
    setDeviceSeconds(5000);
    EXPECT_EQ(DataService::getInstance().getServerCurrentTime(), 1031);  // held across restarts
    DataService::getInstance().setServerTime(900);                      // a sync may set it back
    EXPECT_EQ(DataService::getInstance().getServerCurrentTime(), 900);
}

TEST_F(DataServiceTest, CurrentProfileStoresTheLastPlayerAndRunsTheHooks) {
    auto& data = DataService::getInstance();
    int cleared = 0, registered = 0;
    // The first hook clears and the second registers. Clearing runs when the profile changes to
    // another one, registration whenever a profile is set.
    data.setProfileHooks({[&] { ++cleared; }, [&] { ++registered; }});
    auto p1 = UserProfile::create("-1", nullptr, false);
    auto p2 = UserProfile::create("42", nullptr, false);

    data.setCurrentProfile(p1);
    EXPECT_EQ(DataService::refProfile(), p1);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(registered, 1);
    EXPECT_EQ(data.uuidLastPlay(), "-1");

    data.setCurrentProfile(p1);  // the same again: no clearing, registration asked again
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(registered, 2);

    data.setCurrentProfile(p2);
    EXPECT_EQ(cleared, 2);
    EXPECT_EQ(registered, 3);

    // Setting no profile runs neither hook and keeps the last player's id, so the next start still
    // knows who played.
    data.setCurrentProfile(nullptr);
    EXPECT_EQ(DataService::refProfile(), nullptr);
    EXPECT_EQ(cleared, 2);
    EXPECT_EQ(registered, 3);
    EXPECT_EQ(data.uuidLastPlay(), "42");

    data.setFbAccessToken("token");
    restart();  // the last player was flushed; profile and token live in memory only
    EXPECT_EQ(DataService::getInstance().uuidLastPlay(), "42");
    EXPECT_EQ(DataService::refProfile(), nullptr);
    EXPECT_EQ(DataService::getInstance().fbAccessToken(), "");
}

}  // namespace
