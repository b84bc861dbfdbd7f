/*
 * Drives a player's profile through creation, server sync, currency writes, chapter unlocking and
 * disposal, with device, storage and server simulated by the fixture's environment. Tests set up
 * server or storage state, create the profile, then check both the live object and what a fresh
 * create reads back after env.restart(), which is how stored values are told apart from values
 * held in memory. A sync answers through a callback, so tests pump until the callback has run
 * before they look at results. Several tests attach a UserProgress, because open locations and the
 * level are shared between the two objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "game/Services/BatchRequestService.h"
#include "game/Services/DataService.h"
#include "game/Services/AdxAdvertising.h"
#include "platform/native/AdxExtension.h"
#include "game/profiles/UserInbox.h"
#include "game/profiles/UserProfile.h"
#include "game/profiles/UserProgress.h"
#include "support/PlayerDataEnvironment.h"

namespace tozzle {
namespace {

using nlohmann::json;
using test::PlayerDataEnvironment;

class UserProfileTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the environment is set up and taken down
    // around every one of them.
    PlayerDataEnvironment env;

    // Creates the profile with a sync and waits for its outcome.
    std::pair<std::shared_ptr<UserProfile>, bool> createSynced(const std::string& uuid, json names = nullptr) {
        // Empty means no answer yet, while false means the sync answered and failed; a plain bool
        // could not tell the wait when to stop.
        std::optional<bool> synced;
        auto profile = UserProfile::create(uuid, std::move(names), true, [&](bool ok) { synced = ok; }, "", true);
        EXPECT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return synced.has_value(); }));
        // The callback holds a reference to the local synced, which dies on return. Left in place,
        // a later sync of this profile would write through a dangling reference.
        profile->onSyncCallback = nullptr;
        // If the wait ran out, the expectation above has already failed the test and the caller
        // sees false.
        return {profile, synced.value_or(false)};
    }
};

// The last argument of the second create names the profile to copy from. First name, gender,
// picture url, level, locale, open locations and audience tag come across; everything else checked
// here keeps the guest's own defaults.
TEST_F(UserProfileTest, AGuestCopiesSevenPropertiesOfTheLinkedSocialProfile) {
    auto social = UserProfile::create("12345", json{{"firstName", "Ada"}, {"lastName", "Lovelace"}}, false);
    social->setGender("female");
    social->setUrl("http://pictures/ada.png");
    social->setLevel(17);
    social->setLocale("en_GB");
    social->setUnlockedLocations(3);
    social->setAudienceTag("b");
    // These three differ from the defaults of 0 coins, 5 crystals and 5 lives, so a value copied
    // by mistake would show in the checks below.
    social->setIngameCoins(900);
    social->setIngameCrystals(40);
    social->setLives(1);
    // Some setters, such as setUnlockedLocations, do not flush on their own, so the explicit flush
    // puts all the values in storage before the guest is created.
    social->flushLocal();

    auto guest = UserProfile::create("-guest", nullptr, false, {}, "12345");
    EXPECT_EQ(guest->firstName(), "Ada");
    EXPECT_EQ(guest->gender(), "female");
    EXPECT_EQ(guest->url(), "http://pictures/ada.png");
    EXPECT_EQ(guest->level(), 17);
    EXPECT_EQ(guest->locale(), "en_GB");
    EXPECT_EQ(guest->unlockedLocations(), 3);
    EXPECT_EQ(guest->audienceTag(), "b");
    // Its own coins, bars, lives and last name.
    EXPECT_EQ(guest->ingameCoins(), 0);
    EXPECT_EQ(guest->ingameCrystals(), 5);
    EXPECT_EQ(guest->lives(), 5);
    EXPECT_FALSE(guest->lastName().has_value());
    EXPECT_EQ(guest->uuid(), "-guest");
}

TEST_F(UserProfileTest, SyncAppliesTheUserData) {
    env.startServer();
    // Numbers arrive both as numbers and as text: "33" becomes 33 crystals, "1" turns music on and
    // 0 turns sound off. The server's ingameMoney is the profile's crystals.
    env.state.addPlayer("p1", {{"email", "p@x"},
                               {"firstname", "Pat"},
                               {"gender", "male"},
                               {"ingameCoins", 120},
                               {"ingameMoney", "33"},
                               {"level", 75},
                               {"locale", "de"},
                               {"music", "1"},
                               {"sound", 0},
                               {"timestamp", 1'600'000'000},
                               {"paidUser", 1},
                               {"audienceTag", "a"},
                               {"sessionCount", 9},
                               {"unlockedLocations", 3}});
    std::vector<UserProfile::ValueChange> coins;
    auto [profile, ok] = createSynced("p1");
    ASSERT_TRUE(ok);
    EXPECT_EQ(profile->email(), "p@x");
    EXPECT_EQ(profile->firstName(), "Pat");
    EXPECT_EQ(profile->ingameCoins(), 120);
    EXPECT_EQ(profile->ingameCrystals(), 33);
    EXPECT_EQ(profile->level(), 60);   // capped
    EXPECT_EQ(profile->locale(), "de");
    EXPECT_TRUE(profile->music());
    EXPECT_FALSE(profile->sound());
    EXPECT_EQ(profile->paidUser(), 1);
    EXPECT_EQ(profile->audienceTag(), "a");
    EXPECT_EQ(profile->audienceTagInt(), 0);
    EXPECT_EQ(profile->sessionCount(), 9);
    EXPECT_EQ(profile->unlockedLocations(), 3);
    // Applying the user data also sets the service's server clock from the timestamp property.
    EXPECT_EQ(DataService::getInstance().getServerCurrentTime(), 1'600'000'000);

    // Stored: the next run starts from these values.
    env.restart();
    // Created without a sync, so these values can only come from storage, and the level is stored
    // in its capped form.
    auto restored = UserProfile::create("p1", nullptr, false);
    EXPECT_EQ(restored->ingameCoins(), 120);
    EXPECT_EQ(restored->level(), 60);
    EXPECT_EQ(restored->audienceTag(), "a");

    // With a progress attached the level is the number of its records.
    auto progress = UserProgress::create("p1", false);
    restored->setProgress(progress);   // 3 locations: limit 45
    // Level 1 is open once the progress is attached and each win opens the next, so wins on 1 to
    // 11 leave 12 records. That count replaces the stored level of 60.
    for (int level = 1; level < 12; ++level) progress->updateProgress(level, 10, 1);
    EXPECT_EQ(restored->level(), 12);
}

// The server's answer holds only the user id, so the sync has no balances to apply. It still sends
// one event per currency, with the values already held: 70 to 70 for coins and the default 5 for
// crystals.
TEST_F(UserProfileTest, ASyncWithoutCoinsStillAnnouncesThem) {
    env.startServer();
    env.state.addPlayer("p1", {{"userId", "p1"}});
    auto profile = UserProfile::create("p1", nullptr, false);
    // Written before the listeners are added, so the event of this write is not counted.
    profile->setIngameCoins(70);
    std::vector<UserProfile::ValueChange> coins, bars;
    profile->addEventListener(UserProfile::CHANGED_COINS,
                              [&](platform::Event& e) { coins.push_back(*e.dataAs<UserProfile::ValueChange>()); });
    profile->addEventListener(UserProfile::CHANGED_CRYSTALS,
                              [&](platform::Event& e) { bars.push_back(*e.dataAs<UserProfile::ValueChange>()); });
    std::optional<bool> synced;
    // Set before the sync starts, so the outcome cannot be missed.
    profile->onSyncCallback = [&](bool ok) { synced = ok; };
    profile->syncServerData(false);
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return synced.has_value(); }));
    EXPECT_TRUE(*synced);
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0].oldValue, 70);
    EXPECT_EQ(coins[0].newValue, 70);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].newValue, 5);
    // Neither the server nor storage supplied a level, and no progress is attached, so it reads as
    // NaN. NaN is unequal even to itself, hence isnan and not EXPECT_EQ.
    EXPECT_TRUE(std::isnan(profile->level()));
}

// A reply for another user id, a server error and an unknown player all have to end the same way:
// the callback reports false and the 15 coins stored beforehand survive. In the first case the 999
// coins of player p9 must not reach p1.
TEST_F(UserProfileTest, ASyncFailsWithoutChangingAnything) {
    env.startServer();
    struct Case {
        const char* uuid;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        {"p1", [&] { env.state.addPlayer("p1", {{"userId", "p9"}, {"ingameCoins", 999}}); }},   // another player's
        {"p2", [&] { env.state.failResource("", 500); }},
        {"p3", [] {}},   // unknown to the server
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uuid);
        auto stored = UserProfile::create(c.uuid, nullptr, false);
        stored->setIngameCoins(15);
        // Ends the first run, so the profile synced below starts from the stored 15 coins.
        env.restart();
        // Runs before arrange, so a failure that a case sets up is the last word for that case.
        env.state.failResource("", 0);
        c.arrange();
        auto [profile, ok] = createSynced(c.uuid);
        EXPECT_FALSE(ok);
        EXPECT_EQ(profile->ingameCoins(), 15);   // the stored copy stays in use
    }
}

// Feeds replies straight to applyUserData, without a server. The id 100200300 sent as a number
// matches the text uuid, while 100200301 or a reply without properties is refused with false.
TEST_F(UserProfileTest, ANumericUserIdMatchesItsText) {
    auto profile = std::make_shared<UserProfile>();
    profile->setUuid("100200300");
    EXPECT_TRUE(profile->applyUserData({{"properties", {{"userId", 100200300}, {"ingameCoins", 4}}}}));
    EXPECT_EQ(profile->ingameCoins(), 4);
    EXPECT_FALSE(profile->applyUserData({{"properties", {{"userId", 100200301}}}}));
    EXPECT_FALSE(profile->applyUserData({{"nothing", 1}}));
}

// Names handed to create take precedence over the reply, so "Grace" stays although the server
// sends "Server". Without such names, the server's firstname is used, as in the sync test above.
TEST_F(UserProfileTest, ASocialPlayersOwnNamesWinOverTheServers) {
    env.startServer();
    env.state.addPlayer("777", {{"firstname", "Server"}});
    auto [profile, ok] = createSynced("777", {{"firstName", "Grace"}, {"lastName", "Hopper"}});
    ASSERT_TRUE(ok);
    EXPECT_EQ(profile->firstName(), "Grace");
    EXPECT_EQ(profile->lastName(), "Hopper");
}

// Only "a" and "b" have numbers of their own here, 0 and 1; the other tags in the table share 2.
TEST_F(UserProfileTest, AudienceTagNumbers) {
    const std::vector<std::pair<std::string, int>> cases = {{"a", 0}, {"b", 1}, {"def", 2}, {"", 2}, {"zz", 2}};
    UserProfile profile;
    for (const auto& [tag, n] : cases) {
        profile.setAudienceTag(tag);
        EXPECT_EQ(profile.audienceTagInt(), n) << tag;
    }
}

// Balance setters store without an explicit flush, unlike setUnlockedLocations. The listener
// follows crystals only, so the coin write adds nothing to the list, and the first old value is
// the default 5.
TEST_F(UserProfileTest, CurrencyWritesAreStoredAndAnnounced) {
    auto profile = UserProfile::create("p1", nullptr, false);
    std::vector<std::pair<double, double>> changes;
    profile->addEventListener(UserProfile::CHANGED_CRYSTALS, [&](platform::Event& e) {
        auto c = *e.dataAs<UserProfile::ValueChange>();
        changes.emplace_back(c.oldValue, c.newValue);
    });
    profile->setIngameCrystals(12);
    profile->setIngameCrystals(12);   // unchanged, still announced
    profile->setIngameCoins(-3);      // not checked here: the purchase logic checks balances
    EXPECT_EQ(changes, (std::vector<std::pair<double, double>>{{5, 12}, {12, 12}}));
    env.restart();
    auto restored = UserProfile::create("p1", nullptr, false);
    EXPECT_EQ(restored->ingameCrystals(), 12);
    EXPECT_EQ(restored->ingameCoins(), -3);
}

// Each location adds 15 levels to the limit, so 4 locations give 60. The attached progress learns
// this at once, but storage does not: after the restart the profile is back at the default of 2.
TEST_F(UserProfileTest, OpenLocationsPassToTheProgressWithoutEventOrFlush) {
    auto profile = UserProfile::create("p1", nullptr, false);
    auto progress = UserProgress::create("p1", false);
    profile->setProgress(progress);
    int events = 0;
    for (const char* type : {UserProfile::CHANGED_COINS, UserProfile::CHANGED_CRYSTALS, UserProfile::CHANGED_LIVES_TIME})
        profile->addEventListener(type, [&](platform::Event&) { ++events; });
    profile->setUnlockedLocations(4);
    EXPECT_EQ(progress->unlockLimit(), 60);
    EXPECT_EQ(events, 0);
    env.restart();
    EXPECT_EQ(UserProfile::create("p1", nullptr, false)->unlockedLocations(), 2);
}

// One call raises the open locations from 2 to 3, passes the new limit to the progress, uses up
// the unlock gifts, reports the first unlock and queues a request for the server. The checks
// follow each of these effects in turn.
TEST_F(UserProfileTest, UnlockingTheNextChapter) {
    env.useDevice("android");  // install attribution reports on Android only
    // Both keep state outside the fixture, and the sendEvent check compares the whole list of
    // calls, so calls left over from an earlier test would break it.
    AdxAdvertising::reset();
    platform::AdxExtension::reset();
    auto profile = UserProfile::create("p1", nullptr, false);
    DataService::getInstance().setCurrentProfile(profile);
    auto progress = UserProgress::create("p1", false);
    profile->setProgress(progress);
    // With 2 locations the limit is 30, so winning level 30 does not open 31. That leaves level 31
    // for the unlock to open.
    for (int level = 1; level <= 30; ++level) progress->updateProgress(level, 10, 1);
    auto inbox = std::make_shared<UserInbox>();
    inbox->setUuid("p1");
    // The last field of each gift is the id that the ignore checks below ask for.
    inbox->gifts = {{"unlock", "9", 1, "u1"}, {"life", "9", 1, "l1"}, {"unlock", "8", 1, "u2"}};
    profile->setInbox(inbox);
    int progressEvents = 0;
    // Added after the wins so that only the unlock is counted. The event carries all 31 records,
    // not just the new one.
    progress->addEventListener(UserProgress::UPDATE_PROGRESS, [&](platform::Event& e) {
        ++progressEvents;
        EXPECT_EQ(e.dataAs<UserProgress::Records>()->size(), 31u);
    });

    profile->unlockNextChapter("ignored");
    EXPECT_EQ(profile->unlockedLocations(), 3);
    EXPECT_EQ(progress->unlockLimit(), 45);
    EXPECT_EQ(progress->getLastOpenLevel(), 31);
    EXPECT_EQ(progressEvents, 1);
    // Both unlock gifts are set aside by the single call and the life gift is kept, so the message
    // count falls from 3 to 1.
    EXPECT_TRUE(inbox->hasInIgnoreInInbox("u1"));
    EXPECT_TRUE(inbox->hasInIgnoreInInbox("u2"));
    EXPECT_FALSE(inbox->hasInIgnoreInInbox("l1"));
    EXPECT_EQ(inbox->messageCount(), 1);
    EXPECT_EQ(platform::AdxExtension::instance()->argsOf("sendEvent"),
              std::vector<nlohmann::json>{nlohmann::json::array({"FirstChapterUnlocked", "", ""})});
    // One request goes out although two gifts were used, and its path ends in the new number of
    // open locations.
    const auto& queue = BatchRequestService::getInstance().queue("p1");
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0].uri, "/v0.3/user/p1/chapters/3");
    EXPECT_EQ(queue[0].data["type"], "inapp");
    env.restart();
    EXPECT_EQ(UserProfile::create("p1", nullptr, false)->unlockedLocations(), 3);   // flushed
}

// A guest's updateMergeFlag marks its account link as needing a merge, but only once in the
// lifetime of the profile object.
TEST_F(UserProfileTest, TheMergeFlagIsSetOncePerProfileObject) {
    auto& data = DataService::getInstance();
    data.setAccountLink("12345", "-guest");
    auto guest = UserProfile::create("-guest", nullptr, false);
    data.setCurrentProfile(guest);
    guest->updateMergeFlag();
    ASSERT_TRUE(data.getAccountLink("-guest"));
    EXPECT_TRUE(data.getAccountLink("-guest")->mergeRequired());

    // Cleared by hand, so a second marking by the same object would be visible.
    data.getAccountLink("-guest")->setMergeRequired(false);
    BatchRequestService::getInstance().useProduct("BST_HAMMER");   // queuing asks again: done already
    EXPECT_FALSE(data.getAccountLink("-guest")->mergeRequired());

    // A profile read back from its record starts pending anew.
    data.setCurrentProfile(nullptr);
    // The service has already let go of the profile; dropping this last local reference lets the
    // next create build a new object from the record.
    guest.reset();
    auto again = UserProfile::create("-guest", nullptr, false);
    again->updateMergeFlag();
    EXPECT_TRUE(data.getAccountLink("-guest")->mergeRequired());

    // Social ids never mark a link.
    data.getAccountLink("-guest")->setMergeRequired(false);
    // The link can be looked up by either id, so this reads the flag just cleared through the
    // guest's id.
    UserProfile::create("12345", nullptr, false)->updateMergeFlag();
    EXPECT_FALSE(data.getAccountLink("12345")->mergeRequired());
}

// Dispose writes pending values, lets go of the progress and the listeners, and keeps the inbox.
TEST_F(UserProfileTest, DisposeStoresAndDetaches) {
    auto profile = UserProfile::create("p1", nullptr, false);
    auto progress = UserProgress::create("p1", false);
    auto inbox = UserInbox::create("p1", false);
    profile->setProgress(progress);
    profile->setInbox(inbox);
    int events = 0;
    profile->addEventListener(UserProfile::CHANGED_COINS, [&](platform::Event&) { ++events; });
    profile->setTimeact(123);   // a plain store, written by the flush of dispose
    profile->dispose();
    EXPECT_EQ(profile->progress(), nullptr);
    EXPECT_EQ(profile->inbox(), inbox);
    // A write after dispose changes only the object in memory: no listener hears it, and the next
    // run still reads 0 coins.
    profile->setIngameCoins(1);
    EXPECT_EQ(events, 0);
    env.restart();
    auto restored = UserProfile::create("p1", nullptr, false);
    EXPECT_EQ(restored->ingameCoins(), 0);   // written after dispose: no record any more
}

}  // namespace
}  // namespace tozzle
