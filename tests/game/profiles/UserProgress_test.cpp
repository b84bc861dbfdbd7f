/*
 * Checks how a player's level records open, improve, merge with server scores and survive a
 * restart. Records sit in data in level order, so index i holds level i + 1, and keys of -1 mean
 * no result, 0 means open and unbeaten, and higher values are what was earned. A win or a scores
 * reply opens the following level only within the unlock limit, which applyUnlock or an attached
 * profile sets at 15 levels per location. Tests therefore set the limit first, then apply results
 * and compare the records and the announced batches.
 */
#include <gtest/gtest.h>

#include <optional>

#include "game/Services/StorageService.h"
#include "game/profiles/TypedRecord.h"
#include "game/profiles/UserProfile.h"
#include "game/profiles/UserProgress.h"
#include "platform/storage/StorageRecord.h"
#include "support/PlayerDataEnvironment.h"

namespace tozzle {
namespace {

using nlohmann::json;
using test::PlayerDataEnvironment;

// Records every progress update as a list of level ids. The listener captures this, so the object
// has to stay where it was built while it listens; a copy would not receive anything.
struct ProgressEvents {
    std::vector<std::vector<double>> batches;   // the level ids of each "update_progress"
    platform::ListenerHandle handle;
    explicit ProgressEvents(UserProgress& p) {
        handle = p.addEventListener(UserProgress::UPDATE_PROGRESS, [this](platform::Event& e) {
            // The ids are copied out at the time of the event, so later changes to the records do
            // not alter a batch already noted.
            std::vector<double> ids;
            for (const auto& r : *e.dataAs<UserProgress::Records>()) ids.push_back(r->levelId);
            batches.push_back(ids);
        });
    }
};

// Builds a reply in the server's nesting: an outer properties list whose items each carry a class
// and their own properties. The order of the entries is kept, which matters for entries that name
// no level.
json scoresReply(const std::vector<json>& entries) {
    json list = json::array();
    for (const auto& e : entries) list.push_back({{"class", {"score"}}, {"properties", e}});
    return {{"properties", list}};
}

class UserProgressTest : public ::testing::Test {
protected:
    PlayerDataEnvironment env;
};

// A fresh progress has no records. Attaching it passes on the profile's default of 2 locations,
// which sets the limit to 30 and opens level 1 with 0 keys; the profile's level then counts that
// one record.
TEST_F(UserProgressTest, NewPlayerOpensLevelOneWhenAttachedToTheProfile) {
    auto progress = UserProgress::create("p1", false);
    EXPECT_EQ(progress->length(), 0);
    auto profile = UserProfile::create("p1", nullptr, false);
    profile->setProgress(progress);
    ASSERT_EQ(progress->length(), 1);
    EXPECT_EQ(progress->data[0]->levelId, 1);
    EXPECT_EQ(progress->data[0]->keys, 0);
    EXPECT_EQ(progress->getLastOpenLevel(), 1);
    EXPECT_EQ(progress->unlockLimit(), 30);
    EXPECT_EQ(profile->level(), 1);
}

TEST_F(UserProgressTest, WinningOpensTheNextLevelAndAnnouncesBoth) {
    auto progress = UserProgress::create("p1", false);
    // This opens level 1, and does so before the recorder is attached, so that opening is not
    // among the batches.
    progress->applyUnlock(2);
    ProgressEvents events(*progress);
    progress->updateProgress(1, 900, 2);
    EXPECT_EQ(progress->data[0]->keys, 2);
    EXPECT_EQ(progress->data[0]->score, 900);
    ASSERT_EQ(progress->length(), 2);
    EXPECT_EQ(progress->data[1]->keys, 0);
    ASSERT_EQ(events.batches.size(), 1u);
    // The beaten level and the one it opened arrive in a single batch, not in two events.
    EXPECT_EQ(events.batches[0], (std::vector<double>{1, 2}));
    // The icon stays on level 1 although level 2 is now open.
    EXPECT_EQ(progress->iconLevel(), 1);

    // A weaker replay changes nothing and still announces the level.
    progress->updateProgress(1, 100, 1);
    EXPECT_EQ(progress->data[0]->score, 900);
    EXPECT_EQ(progress->data[0]->keys, 2);
    ASSERT_EQ(events.batches.size(), 2u);
    EXPECT_EQ(events.batches[1], (std::vector<double>{1}));
}

// Two locations allow levels 1 to 30, so the win on 30 stores its result but opens nothing.
TEST_F(UserProgressTest, UnlockLimitHoldsBackTheNextLocation) {
    auto progress = UserProgress::create("p1", false);
    progress->applyUnlock(2);
    for (int level = 1; level <= 30; ++level) progress->updateProgress(level, 100, 3);
    EXPECT_EQ(progress->length(), 30);
    EXPECT_EQ(progress->getLevelProgress(31), nullptr);
    progress->updateProgress(31, 100, 3);   // locked: logged and ignored
    EXPECT_EQ(progress->length(), 30);

    // The limit rises to 45. Level 30 already has a result, so 31 opens at once without another
    // win, and the icon moves to it.
    progress->applyUnlock(3);
    ASSERT_EQ(progress->length(), 31);
    EXPECT_EQ(progress->getLastOpenLevel(), 31);
    EXPECT_EQ(progress->iconLevel(), 31);
    progress->applyUnlock(2);               // fewer locations again: 31 exists, but is not valid
    // Lookups go by the limit as well as by the records, so level 31 is hidden again while the
    // limit is back at 30.
    EXPECT_EQ(progress->getLevelProgress(31), nullptr);
    EXPECT_EQ(progress->getLastOpenLevel(), 30);
}

// A lower value is ignored: after 8, setting 5 leaves 8.
TEST_F(UserProgressTest, IconLevelOnlyRises) {
    auto progress = UserProgress::create("p1", false);
    progress->setIconLevel(8);
    progress->setIconLevel(5);
    EXPECT_EQ(progress->iconLevel(), 8);
}

// Scores entries name their level; where an entry stands in the list says nothing.
TEST_F(UserProgressTest, ScoresEntriesAreMatchedByTheLevelTheyName) {
    struct Case {
        const char* name;
        std::vector<json> entries;
        std::vector<double> keys;     // per record after the sync
        std::vector<double> scores;
    };
    // Every expected list ends in a 0, the level opened after the highest one reported. A gap is
    // filled with -1 records: with levels 1 and "4" reported, 2 and 3 get -1, 4 gets its result
    // and 5 opens. An entry without a level counts by its place, so the unnamed second entry after
    // one for stage 3 is level 2.
    const std::vector<Case> cases = {
        {"out of order",
         {{{"stage", 3}, {"score", 30}, {"earned", 1}}, {{"stage", 1}, {"score", 10}, {"earned", 3}},
          {{"stage", 2}, {"score", 20}, {"earned", 2}}},
         {3, 2, 1, 0},
         {10, 20, 30, 0}},
        {"gaps keep their levels",
         {{{"stage", 1}, {"score", 10}, {"earned", 2}}, {{"stage", "4"}, {"score", 40}, {"earned", 1}}},
         {2, -1, -1, 1, 0},
         {10, 0, 0, 40, 0}},
        {"levelId and keys form",
         {{{"levelId", 2}, {"score", 5}, {"keys", 1}}},
         {0, 1, 0},   // level 1 was open already
         {0, 5, 0}},
        {"a last level without a result still opens the next",
         {{{"stage", 1}, {"score", 10}, {"earned", 3}}, {{"stage", 2}, {"score", 0}, {"earned", -1}}},
         {3, -1, 0},
         {10, 0, 0}},
        {"entries that name no level are the level of their place in the list",
         {{{"score", 7}, {"earned", 2}}, {{"score", 8}, {"earned", 1}}},
         {2, 1, 0},
         {7, 8, 0}},
        {"named and unnamed entries together",
         {{{"stage", 3}, {"score", 30}, {"earned", 1}}, {{"score", 20}, {"earned", 2}}},
         {0, 2, 1, 0},
         {0, 20, 30, 0}},
        {"entries that name a level out of range or unreadable are skipped",
         {{{"stage", 0}, {"earned", 3}}, {{"stage", 61}, {"earned", 3}}, {{"levelId", "x"}, {"earned", 3}},
          {{"stage", 1}, {"score", 10}, {"earned", 1}}},
         {1, 0},
         {10, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built directly and not through create, which would hand every case the same live object
        // for the same player.
        auto progress = std::make_shared<UserProgress>();
        // Opens level 1 and sets the limit to 60, enough for all the cases, so no record is
        // missing because of the limit. It is also why level 1 shows 0 keys when the server does
        // not report it.
        progress->applyUnlock(4);
        ASSERT_TRUE(progress->applyScores(scoresReply(c.entries)));
        // Stops here on a wrong count, since the loop below indexes data by the expected length.
        ASSERT_EQ(progress->length(), int(c.keys.size()));
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            EXPECT_EQ(progress->data[i]->levelId, double(i + 1));
            EXPECT_EQ(progress->data[i]->keys, c.keys[i]) << "record " << i + 1;
            EXPECT_EQ(progress->data[i]->score, c.scores[i]) << "record " << i + 1;
        }
    }
}

// Five locations at 15 levels each would reach 75, yet the records stop at 60: entries 61 to 65
// are dropped and level 60 opens nothing further.
TEST_F(UserProgressTest, ScoresFillAtMostSixtyRecords) {
    std::vector<json> entries;
    for (int level = 1; level <= 65; ++level) entries.push_back({{"stage", level}, {"score", level}, {"earned", 1}});
    auto progress = std::make_shared<UserProgress>();
    progress->applyUnlock(5);
    ASSERT_TRUE(progress->applyScores(scoresReply(entries)));
    EXPECT_EQ(progress->length(), 60);
    EXPECT_EQ(progress->data[59]->score, 60);
}

// The replies have, in turn, no properties, an object where the list belongs, and an entry without
// its own properties. Each is refused and leaves only the level 1 record that applyUnlock opened.
TEST_F(UserProgressTest, MalformedScoresChangeNothing) {
    for (const json& reply : {json{{"nothing", 1}}, json{{"properties", {{"stage", 1}}}},
                              json{{"properties", {{{"class", {"score"}}}}}}}) {
        auto progress = std::make_shared<UserProgress>();
        progress->applyUnlock(2);
        EXPECT_FALSE(progress->applyScores(reply)) << reply.dump();
        EXPECT_EQ(progress->length(), 1);
    }
}

TEST_F(UserProgressTest, SyncMergesTheServerScoresAndFallsBackToTheStoredCopy) {
    env.startServer();
    env.state.editPlayer("p1", [](auto& p) {
        // Each pair is the score followed by the keys.
        p.scores[1] = {500, 3};
        p.scores[2] = {300, 1};
    });
    std::optional<bool> synced;
    auto progress = UserProgress::create("p1", true, [&](bool ok) { synced = ok; });
    // The reply is handled while pumping, so the limit and the recorder are in place before the
    // scores are merged.
    progress->applyUnlock(2);
    ProgressEvents events(*progress);
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return synced.has_value(); }));
    EXPECT_TRUE(*synced);
    ASSERT_EQ(progress->length(), 3);
    EXPECT_EQ(progress->data[0]->score, 500);
    EXPECT_EQ(progress->data[1]->keys, 1);
    EXPECT_EQ(progress->data[2]->keys, 0);
    // The whole merge is announced once, including level 3, which the server did not report but
    // the result on level 2 opened.
    ASSERT_EQ(events.batches.size(), 1u);
    EXPECT_EQ(events.batches[0], (std::vector<double>{1, 2, 3}));

    // Next run, the server fails: the stored records stay in use.
    env.restart();
    env.state.failResource("scores", 500);
    // Without this the old answer would still be there and the next wait would end before the
    // second sync had replied.
    synced.reset();
    auto again = UserProgress::create("p1", true, [&](bool ok) { synced = ok; });
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return synced.has_value(); }));
    EXPECT_FALSE(*synced);
    // All three records come back from storage, with no applyUnlock needed in this run.
    ASSERT_EQ(again->length(), 3);
    EXPECT_EQ(again->data[0]->score, 500);
    EXPECT_EQ(again->data[1]->keys, 1);
    EXPECT_EQ(again->iconLevel(), 0);   // not stored
}

// The last argument of create names the player to copy from. The guest gets the beaten level 1 and
// the opened level 2 as records of its own, so later wins of one player do not change the other.
TEST_F(UserProgressTest, CopyFromTakesAnotherPlayersStoredRecords) {
    auto social = UserProgress::create("12345", false);
    social->applyUnlock(2);
    social->updateProgress(1, 700, 3);
    auto guest = UserProgress::create("-guest", false, {}, "12345");
    EXPECT_EQ(guest->uuid, "-guest");
    ASSERT_EQ(guest->length(), 2);
    EXPECT_EQ(guest->data[0]->score, 700);
    EXPECT_NE(guest->data[0], social->data[0]);   // a copy, not the same records

    // Looks at the stored record, not the live object: the copy has to be saved under the guest's
    // id and carry "-guest" inside, not the id it was copied from.
    auto stored = StorageService::getInstance().getUserProgress("-guest");
    const json* props = TypedRecord::propertiesOf(stored->data()[UserProgress::RECORD_KEY], UserProgress::TYPE_NAME);
    ASSERT_NE(props, nullptr);
    EXPECT_EQ((*props)["uuid"], "-guest");
    EXPECT_EQ((*props)["data"].size(), 2u);
}

// Callers asking for the same player share one object, so a change made through one is seen by the
// other. A restart ends the sharing.
TEST_F(UserProgressTest, TheSameRecordHandsOutTheSameLiveObject) {
    auto first = UserProgress::create("p1", false);
    auto second = UserProgress::create("p1", false);
    EXPECT_EQ(first, second);
    env.restart();
    auto restored = UserProgress::create("p1", false);
    // The test still holds the first object, so its address cannot have been reused and the
    // comparison is meaningful.
    EXPECT_NE(restored, first);
}

}  // namespace
}  // namespace tozzle
