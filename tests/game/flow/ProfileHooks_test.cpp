/*
 * Checks what a change of the current profile sets off in the started application: cached high
 * scores are dropped and the device is registered for the new player. The test plants one board,
 * switches the profile through DataService, then looks at the cache at once and polls the server's
 * state for the device.
 */
#include "FlowTestKit.h"

#include "game/Services/DataService.h"
#include "game/Services/HighScoreService.h"
#include "game/Services/NotificationService.h"
#include "game/profiles/UserProfile.h"

namespace tozzle::test {
namespace {

class ProfileHooksTest : public FlowTest {
protected:
    // Both services are shared instances, so a board or token left in them would reach the next
    // test.
    ~ProfileHooksTest() override {
        HighScoreService::reset();
        NotificationService::reset();
    }
    // The entry is for map 0, level 1, the same pair boardCached asks for.
    static void cacheOneBoard() {
        HighScoreService::getInstance().applyHighScores(
            {{"properties", nlohmann::json::array({{{"properties", {{"mapId", 0}, {"level", 1},
                                                                    {"scores", {{{"position", 1}, {"userId", "x"}}}}}}}})}});
    }
    static bool boardCached() { return !HighScoreService::getInstance().getHighScore(0, 1).empty(); }
    // The push token arrives a little later; the registration is queued and posted.
    bool registered(const std::string& uuid) {
        return runUntil([&] {
            platform::Clock::instance().advance(100);
            return !env.state.player(uuid).devices.empty();
        });
    }
};

TEST_F(ProfileHooksTest, TheRunningGameClearsTheLeaderboardsAndRegistersTheDeviceForEachNewPlayer) {
    startWithServer(true);
    env.state.addPlayer("p1");
    env.state.addPlayer("p2");
    auto& data = DataService::getInstance();

    cacheOneBoard();
    auto p1 = UserProfile::create("p1", nullptr, false);
    data.setCurrentProfile(p1);
    EXPECT_FALSE(boardCached());
    ASSERT_TRUE(registered("p1"));
    EXPECT_FALSE(env.state.player("p1").devices.front().empty());

    // The same player again keeps the boards; another one clears them and registers too.
    cacheOneBoard();
    data.setCurrentProfile(p1);
    EXPECT_TRUE(boardCached());
    data.setCurrentProfile(UserProfile::create("p2", nullptr, false));
    EXPECT_FALSE(boardCached());
    ASSERT_TRUE(registered("p2"));
    // Still one device, so setting p1 twice did not register it twice.
    EXPECT_EQ(env.state.player("p1").devices.size(), 1u);
}

}  // namespace
}  // namespace tozzle::test
