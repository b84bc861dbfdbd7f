/*
 * Runs the high score cache against a test game server. Reading a level that is not cached returns
 * an empty list and starts a request; the reply is split into one board per map and level, and
 * HIGH_SCORE_UPDATED is raised for each level that arrives. Replies land while pumpUntil runs, so
 * checks made before pumping see the request still open. The service is a shared singleton, which
 * the fixture resets before and after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/Services/HighScoreService.h"
#include "game/Services/ServerService.h"
#include "platform/net/HttpLoader.h"
#include "support/PlayerDataEnvironment.h"

namespace tozzle {
namespace {

using nlohmann::json;
using test::PlayerDataEnvironment;
using testsupport::GameReply;

// Builds one board in the shape of the server's reply. The scores are plain json, so that a test
// can also pass something that is no list.
json board(int mapId, int level, json scores) {
    return {{"class", {"highscore"}}, {"properties", {{"mapId", mapId}, {"level", level}, {"scores", std::move(scores)}}}};
}

class HighScoreServiceTest : public ::testing::Test {
protected:
    PlayerDataEnvironment env;
    // What each announcement carried, in order of arrival.
    std::vector<HighScoreService::Updated> updated;

    void SetUp() override {
        // The reset comes before the listener is added, so that the listener belongs to the
        // instance under test and no board of an earlier test is left.
        HighScoreService::reset();
        service().addEventListener(HighScoreService::HIGH_SCORE_UPDATED, [this](platform::Event& e) {
            updated.push_back(std::any_cast<HighScoreService::Updated>(e.data()));
        });
        env.startServer();
        ServerService::getInstance().setUserIdDef("me");
        // "me" and two friends, with scores on levels 1 to 3.
        env.state.addPlayer("me");
        // Level 1 holds all three players: 900, 700 and 500 points put f1 first and "me" third.
        // Level 2 has only "me", level 3 only f1, and level 4 nobody.
        env.state.editPlayer("me", [](auto& p) {
            p.friends = {"f1", "f2"};
            p.scores = {{1, {500, 2}}, {2, {100, 1}}};
        });
        env.state.editPlayer("f1", [](auto& p) { p.scores = {{1, {900, 3}}, {3, {50, 1}}}; });
        env.state.editPlayer("f2", [](auto& p) { p.scores = {{1, {700, 2}}}; });
    }
    // The listener holds a pointer to this fixture, so it must not outlive it in the singleton.
    void TearDown() override { HighScoreService::reset(); }
    static HighScoreService& service() { return HighScoreService::getInstance(); }
    static bool idle() { return platform::HttpLoader::shared().activeCount() == 0; }
};

TEST(HighScoreKey, MapAndLevel) { EXPECT_EQ(HighScoreService::cacheKey(0, 12), "mapid0_lv12"); }

TEST_F(HighScoreServiceTest, AMapPageIsFetchedAheadAndReadLevelByLevel) {
    service().requestHighScore(0, 1, 60);
    // Every level of the range is announced, including those without a score: levels 1 to 60 give
    // 60 events.
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return updated.size() == 60; }));
    // The same request can reach the server twice, first unsigned and then again after a
    // challenge, so the last one is examined.
    const auto asked = env.server.requests("GET", "highscores");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().userId, "me");
    EXPECT_EQ(asked.back().http.queryParam("startLevel"), "1");
    EXPECT_EQ(asked.back().http.queryParam("endLevel"), "60");
    EXPECT_EQ(asked.back().http.queryParam("mapId"), "0");
    EXPECT_EQ(asked.back().http.queryParam("userCount"), "14");
    EXPECT_EQ(updated.front().level, 1);
    EXPECT_EQ(updated.back().level, 60);

    const auto& first = service().getHighScore(0, 1);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].userId, "f1");
    EXPECT_EQ(first[0].score, 900);
    EXPECT_EQ(first[2].userId, "me");
    EXPECT_EQ(first[2].position, 3);
    EXPECT_EQ(service().getHighScore(0, 3).size(), 1u);
    EXPECT_TRUE(service().getHighScore(0, 4).empty());   // cached, with nobody on it
    EXPECT_TRUE(idle());                                 // so nothing more was asked
    EXPECT_EQ(env.server.requests("GET", "highscores").size(), asked.size());
}

// The first read marks the level as requested. The second read and the explicit request for levels
// 1 to 1 find that mark and send nothing.
TEST_F(HighScoreServiceTest, ALevelNotCachedIsFetchedOnceAndAnnouncedWhenItArrives) {
    EXPECT_TRUE(service().getHighScore(0, 1).empty());
    EXPECT_TRUE(service().getHighScore(0, 1).empty());   // already asked for: not asked again
    service().requestHighScore(0, 1, 1);
    EXPECT_TRUE(service().isRequested(0, 1));
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return !updated.empty(); }));
    // Waiting until the loader is idle gives a duplicate request, if there were one, time to show
    // in the count below.
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil(idle));
    std::size_t sent = 0;
    // A request answered with a challenge is repeated with credentials, so challenged ones count
    // as 0 and the pair counts as one.
    for (const auto& r : env.server.requests("GET", "highscores")) sent += r.challenged ? 0 : 1;
    EXPECT_EQ(sent, 1u);
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_EQ(updated[0].mapId, 0);
    EXPECT_EQ(updated[0].level, 1);
    EXPECT_FALSE(service().isRequested(0, 1));
    EXPECT_EQ(service().getHighScore(0, 1).size(), 3u);
}

TEST_F(HighScoreServiceTest, TheCachedListItselfComesBackSortedByPosition) {
    // The reply is applied directly, without the server. A position may be text and a user id may
    // be a number: positions 3, "1" and 2 come back as users a, 7 and c.
    ASSERT_TRUE(service().applyHighScores({{"properties", json::array({board(0, 12, json::array({
        {{"position", 3}, {"userId", "c"}, {"score", 10}},
        {{"position", "1"}, {"userId", "a"}, {"score", 30}},
        {{"position", 2}, {"userId", 7}, {"score", 20}}}))})}}));
    const auto& rows = service().getHighScore(0, 12);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].userId, "a");
    EXPECT_EQ(rows[1].userId, "7");
    EXPECT_EQ(rows[2].userId, "c");
    // The getter returns a reference to the cached list and not a copy, so both reads give the
    // same address.
    EXPECT_EQ(&service().getHighScore(0, 12), &rows);
}

TEST_F(HighScoreServiceTest, RepliesThatHoldNoBoardsChangeNothing) {
    // A row with nothing but a position is still kept as a row.
    ASSERT_TRUE(service().applyHighScores({{"properties", json::array({board(0, 5, json::array({{{"position", 1}}}))})}}));
    EXPECT_TRUE(service().applyHighScores({{"nothing", 1}}));     // ignored
    // Properties that are an object instead of a list make the call return false, while a reply
    // without properties is accepted and skipped. The board of level 5 survives both.
    EXPECT_FALSE(service().applyHighScores({{"properties", {{"mapId", 0}}}}));
    EXPECT_EQ(service().getHighScore(0, 5).size(), 1u);
    // A level whose scores are no list is not cached: reading it asks the server.
    EXPECT_TRUE(service().applyHighScores({{"properties", json::array({board(0, 5, "none")})}}));
    // The unusable scores also removed the board that was cached for level 5 before.
    EXPECT_TRUE(service().getHighScore(0, 5).empty());
    EXPECT_TRUE(service().isRequested(0, 5));
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil(idle));
}

TEST_F(HighScoreServiceTest, ClearingDropsTheBoardsAndTheRepliesStillOnTheirWay) {
    service().requestHighScore(0, 1, 2);
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return updated.size() == 2; }));
    GameReply late = GameReply::properties(json::array({board(0, 3, json::array({{{"position", 1}, {"userId", "old"}}}))}));
    // The delay keeps this reply on its way while clear() runs.
    late.delay = std::chrono::milliseconds(150);
    env.server.replyOnce("GET", "highscores", late);
    service().requestHighScore(0, 3, 3);
    service().clear();
    EXPECT_FALSE(service().isRequested(0, 3));
    // By now the late reply has come in, and the count of 2 shows that it raised no event.
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil(idle));
    EXPECT_EQ(updated.size(), 2u);
    EXPECT_TRUE(service().getHighScore(0, 1).empty());   // and asks again
    EXPECT_TRUE(service().isRequested(0, 1));
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return updated.size() == 3; }));
    EXPECT_EQ(updated[2].level, 1);   // the late reply never landed
}

TEST_F(HighScoreServiceTest, AFailedRequestMayBeMadeAgain) {
    env.state.failResource("highscores", 500);
    EXPECT_TRUE(service().getHighScore(0, 2).empty());
    // A failure takes the request mark away without an announcement and caches nothing. The next
    // read therefore asks again.
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return !service().isRequested(0, 2); }));
    EXPECT_TRUE(updated.empty());
    env.state.failResource("highscores", 0);
    EXPECT_TRUE(service().getHighScore(0, 2).empty());
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return updated.size() == 1; }));
    EXPECT_EQ(service().getHighScore(0, 2).size(), 1u);
}

}  // namespace
}  // namespace tozzle
