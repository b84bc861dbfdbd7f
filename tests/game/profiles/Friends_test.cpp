/*
 * Checks how a player's friend lists are fetched, merged, stored and released, using the storage
 * and test server that PlayerDataEnvironment provides. A sync sends the ids of the friends known
 * from the login, combines the reply with the login's names, and reports through onSyncCallback
 * and UPDATE_FRIENDS. Tests that need no server hand replies built by entry and reply straight to
 * applyFriends, or create the list with syncing switched off. Waiting is done by pumping until the
 * fixture's synced holds a value, so synced must be emptied before another sync is awaited.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "game/Services/StorageService.h"
#include "game/com/Log.h"
#include "game/profiles/InGameFriends.h"
#include "game/profiles/NotInGameFriends.h"
#include "game/profiles/UserProfile.h"
#include "platform/net/HttpLoader.h"
#include "platform/storage/StorageRecord.h"
#include "support/PlayerDataEnvironment.h"

namespace tozzle {
namespace {

using nlohmann::json;
using test::PlayerDataEnvironment;

// Wraps one friend as the server does, with the fields one level down under properties. An entry
// lacking that inner object is skipped when the reply is read.
json entry(json props) { return {{"class", {"friend"}}, {"properties", std::move(props)}}; }
// The top-level properties value must be an array, otherwise applyFriends refuses the whole reply.
json reply(json entries) { return {{"properties", std::move(entries)}}; }

class FriendsTest : public ::testing::Test {
protected:
    PlayerDataEnvironment env;
    // Empty until a sync has reported, then true or false for its outcome. The optional lets a
    // wait tell "not finished" from "failed".
    std::optional<bool> synced;

    // Friends of "me": f1 won two levels, f2 none; f3 is not known to the server.
    void seedServer() {
        env.startServer();
        env.state.addPlayer("f1", {{"firstname", "Server name"}, {"email", "f1@example.org"}, {"gender", "female"},
                                   {"locale", "en_GB"}, {"timestamp", 1700000000}, {"totalLives", 4}});
        // Level 3 is present with zero values and does not count as won, so f1 is expected to have
        // two won levels, not three.
        env.state.editPlayer("f1", [](auto& p) { p.scores = {{1, {300, 2}}, {2, {500, 3}}, {3, {0, 0}}}; });
        env.state.addPlayer("f2", {{"firstname", "Bob"}});
        env.state.addPlayer("me");
    }
    static json social() {
        return json::array({{{"uuid", "f1"}, {"firstName", "Ann"}, {"lastName", "Lee"}},
                            {{"uuid", "f2"}, {"firstName", "Bo"}},
                            {{"uuid", "f3"}, {"firstName", "Cy"}, {"lastName", "Ng"}}});
    }
    // The callback is attached after create returns, so this relies on the result being delivered
    // later, while pumpUntil runs. It writes to the fixture's member rather than a local, which
    // keeps the target alive after this helper returns.
    std::shared_ptr<InGameFriends> createSynced(json socialFriends) {
        synced.reset();
        auto friends = InGameFriends::create("me", std::move(socialFriends));
        friends->onSyncCallback = [this](bool ok) { synced = ok; };
        // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
        // cannot be used in a function that returns one.
        EXPECT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return synced.has_value(); }));
        return friends;
    }
};

TEST_F(FriendsTest, ASyncAsksForTheSocialFriendsAndNamesThemFromTheLogin) {
    seedServer();
    int updates = 0;
    InGameFriends::List announced;
    synced.reset();
    auto friends = InGameFriends::create("me", social());
    friends->onSyncCallback = [this](bool ok) { synced = ok; };
    friends->addEventListener(InGameFriends::UPDATE_FRIENDS, [&](platform::Event& e) {
        ++updates;
        // any_cast throws if the event carries another type, so this line also pins the payload
        // type of UPDATE_FRIENDS.
        announced = std::any_cast<InGameFriends::List>(e.data());
    });
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return synced.has_value(); }));
    EXPECT_TRUE(*synced);

    const auto asked = env.server.requests("GET", "friends");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().userId, "me");
    // The ids travel in a request header as a JSON array, in the order of the login's list. f3 is
    // asked for too, since the client cannot know that the server has no such player.
    EXPECT_EQ(json::parse(asked.back().header("Friends")), json::array({"f1", "f2", "f3"}));

    // Three friends were asked for and two came back: the reply decides who is in the list, and
    // the login's data only supplies names. The check is fatal because the lines below dereference
    // friends found in the list.
    ASSERT_EQ(friends->data.size(), 2u);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(announced, friends->data);
    auto ann = friends->findFriend("f1");
    ASSERT_TRUE(ann);
    EXPECT_TRUE(ann->isInGameFriend());
    EXPECT_EQ(ann->firstName(), "Ann");      // the login's names win over the server's
    EXPECT_EQ(ann->lastName(), "Lee");
    EXPECT_EQ(ann->level(), 3);             // two won levels, counted from 0, plus one
    EXPECT_EQ(ann->gender(), "female");
    EXPECT_EQ(ann->locale(), "en_GB");
    EXPECT_EQ(ann->timestamp(), 1700000000);
    EXPECT_EQ(ann->totalLives(), 4);
    EXPECT_FALSE(ann->email());              // never kept
    auto bo = friends->findFriend("f2");
    EXPECT_EQ(bo->firstName(), "Bo");
    EXPECT_FALSE(bo->lastName());            // the login has none, the server sends none
    EXPECT_EQ(bo->level(), 1);
    EXPECT_FALSE(friends->findFriend("f3"));

    // The record holds the list, without the address, and gives it back after a restart.
    const json stored = StorageService::getInstance().getUserFriends("me")->data();
    // Searching the serialized text of the whole record finds the address at any depth, whatever
    // key it might be stored under.
    EXPECT_EQ(stored.dump().find("f1@example.org"), std::string::npos);
    env.restart();
    // No login friends and no sync here, so names, levels and the in-game flag can only come from
    // what was stored before the restart.
    auto again = InGameFriends::create("me", nullptr, false);
    ASSERT_EQ(again->data.size(), 2u);
    EXPECT_EQ(again->findFriend("f1")->lastName(), "Lee");
    EXPECT_EQ(again->findFriend("f1")->level(), 3);
    EXPECT_TRUE(again->findFriend("f2")->isInGameFriend());
}

TEST_F(FriendsTest, AFailedSyncKeepsTheStoredList) {
    seedServer();
    createSynced(social());
    ASSERT_TRUE(*synced);
    env.restart();
    env.state.failResource("friends", 500);
    // The log has to be open before create starts the sync, or the failure message looked for
    // below would not reach the file.
    Log::init();
    int updates = 0;
    // createSynced left true in here. Without the reset the wait below would end at once and the
    // old result would be taken for the new one.
    synced.reset();
    auto friends = InGameFriends::create("me", social());
    friends->onSyncCallback = [this](bool ok) { synced = ok; };
    friends->addEventListener(InGameFriends::UPDATE_FRIENDS, [&](platform::Event&) { ++updates; });
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return synced.has_value(); }));
    EXPECT_FALSE(*synced);
    EXPECT_EQ(updates, 0);
    // The login's three friends do not replace the stored two: without a good reply the list stays
    // as loaded, and no update is announced.
    EXPECT_EQ(friends->data.size(), 2u);
    Log::reset();   // closes the file
    EXPECT_NE(env.readStorageFile("log.txt").find("Sync friends data failed"), std::string::npos);

    // Replies without a list of entries keep the list as well.
    for (const json& bad : {json{{"nothing", 1}}, json{{"properties", {{"userId", "x"}}}}, json{{"properties", 5}}}) {
        // The three replies have no properties at all, an object where the array belongs, and a
        // plain number. Each is refused as a whole before the list is touched.
        EXPECT_FALSE(friends->applyFriends(bad)) << bad.dump();
        EXPECT_EQ(friends->data.size(), 2u);
    }
}

TEST_F(FriendsTest, ReplyEntriesAreReadOneByOne) {
    auto friends = InGameFriends::create("me", nullptr, false);
    ASSERT_TRUE(friends->applyFriends(reply({entry({{"userId", 11}, {"level", "4"}}),
                                             json{{"class", {"friend"}}},   // no properties: skipped
                                             entry({{"userId", "12"}, {"level", 0}}),
                                             entry({{"userId", "13"}}),
                                             entry({{"userId", "14"}, {"level", "top"}})})));
    // Five entries went in and the one without properties left no gap, so index 1 is the friend
    // with id 12. Numeric ids are turned into text, as 11 shows.
    ASSERT_EQ(friends->data.size(), 4u);
    EXPECT_EQ(friends->data[0]->uuid(), "11");
    EXPECT_EQ(friends->data[0]->level(), 5);        // a level sent as text is a number too
    EXPECT_EQ(friends->data[1]->level(), 1);
    // A missing or unreadable level becomes NaN instead of 1, which keeps "unknown" apart from "no
    // level won". NaN is unequal to itself, so it needs isnan rather than EXPECT_EQ.
    EXPECT_TRUE(std::isnan(friends->data[2]->level()));
    EXPECT_TRUE(std::isnan(friends->data[3]->level()));
    // Without an operator argument the filter looks for equal levels. Only the friend sent with
    // level 0 stands at 1, and the two NaN levels match nothing.
    EXPECT_TRUE(User::filterByLevel(friends->data, 1).size() == 1);
}

TEST_F(FriendsTest, AGuestHasNoFriendsAndAsksNothing) {
    env.startServer();
    auto friends = InGameFriends::create("-12345", nullptr, false);
    EXPECT_TRUE(friends->data.empty());
    EXPECT_FALSE(friends->findFriend("-12345"));
    EXPECT_FALSE(friends->findFriend(""));
    // The server is running and nothing has been pumped since create, so a request started there
    // would still be counted as active.
    EXPECT_EQ(platform::HttpLoader::shared().activeCount(), 0u);
}

TEST(FilterByLevel, TheGivenLevelStandsOnTheLeft) {
    std::vector<std::shared_ptr<FriendProfile>> users;
    for (double level : {3.0, 5.0, 5.0, std::nan("")}) {
        users.push_back(std::make_shared<FriendProfile>());
        users.back()->setLevel(level);
        // The id is the list size after the push, so the levels 3, 5, 5 and NaN belong to users
        // "1" to "4".
        users.back()->setUuid(std::to_string(users.size()));
    }
    // Each case reads as "level op user's level". For 4 "<=" the users at 5 stay, since 4 <= 5,
    // and the one at 3 goes. NaN fails the ordered comparisons and equality but passes "!=", which
    // is why user 4 appears there. The "<" case expects the same users as "==".
    struct Case {
        int level;
        const char* op;
        std::vector<std::string> kept;
    };
    for (const auto& c : {Case{5, "==", {"2", "3"}}, Case{5, ">=", {"1", "2", "3"}}, Case{4, "<=", {"2", "3"}},
                          Case{5, "!=", {"1", "4"}}, Case{5, "<", {"2", "3"}}, Case{7, "==", {}}}) {
        std::vector<std::string> kept;
        for (const auto& u : User::filterByLevel(users, c.level, c.op)) kept.push_back(u->uuid());
        EXPECT_EQ(kept, c.kept) << c.level << " " << c.op;
    }
}

TEST(NotInGameFriendsTest, FriendsOutsideTheGameKeepTheirPictureAddressOrNone) {
    NotInGameFriends friends("me", json::array({{{"uuid", "n1"}, {"firstName", "Di"}, {"lastName", "Fox"}},
                                                {{"uuid", "inv-1"}, {"firstName", "Ed"}, {"url", "http://pics/ed.png"}}}));
    EXPECT_EQ(friends.uuid(), "me");
    ASSERT_EQ(friends.data().size(), 2u);
    EXPECT_FALSE(friends.data()[0]->isInGameFriend());
    EXPECT_EQ(friends.data()[0]->lastName(), "Fox");
    // A friend without a picture yields an empty string, not a missing value, so callers can use
    // url() directly.
    EXPECT_EQ(friends.data()[0]->url(), "");
    EXPECT_EQ(friends.data()[1]->url(), "http://pics/ed.png");
    EXPECT_TRUE(NotInGameFriends("-1", nullptr).data().empty());
}

TEST_F(FriendsTest, TheProfileDisposesItsFriendLists) {
    auto profile = UserProfile::create("me", nullptr, false);
    // Created with login friends but without a sync, so that fbData holds something for dispose to
    // clear. The test keeps its own pointer, which lets it inspect the list after the profile has
    // let go of it.
    auto friends = InGameFriends::create("me", social(), false);
    friends->onSyncCallback = [](bool) {};
    friends->addEventListener(InGameFriends::UPDATE_FRIENDS, [](platform::Event&) {});
    profile->setIngameFriends(friends);
    profile->setNotIngameFriends(std::make_shared<NotInGameFriends>("me", json::array()));
    profile->dispose();
    EXPECT_FALSE(profile->inGameFriends());
    EXPECT_FALSE(profile->notInGameFriends());
    EXPECT_FALSE(friends->hasEventListener(InGameFriends::UPDATE_FRIENDS));
    EXPECT_FALSE(friends->onSyncCallback);
    EXPECT_TRUE(friends->fbData().is_null());
}

}  // namespace
}  // namespace tozzle
