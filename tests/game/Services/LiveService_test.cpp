/*
 * Follows a gift of a life from the first check to the friend's inbox. canSendLive compares the
 * clock with the time stored for that friend, and sendLive opens the social network's dialog. Once
 * the dialog succeeds, the time is stored, SEND_LIVE is raised, an analytics event goes out and
 * the gift is queued for the server. The dialog's result arrives when the main queue is drained
 * and the queued gift leaves after the clock moves on, so the tests call frames() first and
 * advance() second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Common/Configs/AppConfig.h"
#include "game/Services/BatchRequestService.h"
#include "game/Services/DataService.h"
#include "game/Services/FacebookService.h"
#include "game/Services/LiveService.h"
#include "game/Services/StorageService.h"
#include "game/Services/kontagent/KontagentService.h"
#include "game/profiles/InGameFriends.h"
#include "game/profiles/UserProfile.h"
#include "game/profiles/UserProgress.h"
#include "platform/core/MainQueue.h"
#include "platform/native/KontagentExtension.h"
#include "platform/native/SocialNetwork.h"
#include "platform/net/HttpLoader.h"
#include "platform/runtime/Clock.h"
#include "platform/storage/StorageRecord.h"
#include "support/PlayerDataEnvironment.h"

namespace tozzle {
namespace {

using nlohmann::json;
using platform::NativeOutcome;
using test::PlayerDataEnvironment;

class LiveServiceTest : public ::testing::Test {
protected:
    PlayerDataEnvironment env;
    std::vector<std::string> sent;

    // The listener is added after the reset, because a reset drops the service it is attached to.
    LiveServiceTest() {
        env.useDevice("android");   // where analytics events go out
        resetServices();
        env.startServer();
        LiveService::getInstance().addEventListener(LiveService::SEND_LIVE, [this](platform::Event& e) {
            sent.push_back(std::any_cast<LiveService::Sent>(e.data()).friend_uuid);
        });
    }
    // A destructor body runs before the members are destroyed, so the listener that writes to sent
    // is gone while sent still exists.
    ~LiveServiceTest() override { resetServices(); }
    static void resetServices() {
        LiveService::reset();
        FacebookService::reset();
        platform::SocialNetwork::reset();
        KontagentService::reset();
        platform::KontagentExtension::reset();
    }

    // "me" (Ann), current, on last open level 4, with two friends who play.
    std::shared_ptr<UserProfile> login() {
        auto profile = UserProfile::create("me", {{"firstName", "Ann"}}, false);
        auto progress = UserProgress::create("me", false);
        profile->setProgress(progress);
        // Finishing a level opens the next one, so three finished levels leave level 4 open.
        for (int level = 1; level <= 3; ++level) progress->updateProgress(level, 1000, 1);
        auto friends = InGameFriends::create("me", nullptr, false);
        friends->applyFriends({{"properties", json::array({{{"properties", {{"userId", "f1"}}}},
                                                           {{"properties", {{"userId", "f2"}}}}})}});
        profile->setIngameFriends(friends);
        DataService::getInstance().setCurrentProfile(profile);
        FacebookService::getInstance().initApi();
        network().setAuthenticated(true);
        return profile;
    }
    static platform::SocialNetwork& network() { return platform::SocialNetwork::instance(); }
    static LiveService& service() { return LiveService::getInstance(); }
    // Returns a copy of the stored record, so later changes do not show in a value already taken.
    static json stored() { return StorageService::getInstance().getUserLive("me")->data(); }
    // Three rounds, so that work posted by a callback in one round is run in the next.
    static void frames() {
        for (int i = 0; i < 3; ++i) platform::MainQueue::instance().drain();
    }
    // Other analytics events may have been recorded as well; the first argument tells them apart.
    static std::vector<json> lifeSentEvents() {
        std::vector<json> out;
        for (const auto& args : platform::KontagentExtension::instance()->argsOf("customEvent"))
            if (args[0] == "LifeSent") out.push_back(args);
        return out;
    }
};

TEST_F(LiveServiceTest, AFriendMayHaveALifeOncePerDayOfDeviceTime) {
    // The friend is the same as below; only the missing current profile makes the answer no.
    EXPECT_FALSE(service().canSendLive("f1"));   // nobody is logged in
    auto profile = login();
    EXPECT_TRUE(service().canSendLive("f1"));    // never sent
    EXPECT_FALSE(service().canSendLive("me"));   // never to oneself, whatever is stored

    auto record = StorageService::getInstance().getUserLive("me");
    // The entry for "me" has time 0, far more than a day ago, yet sending to oneself stays
    // refused. That rule does not depend on the stored time.
    record->data() = {{"live", {{"f1", AppConfig::currentTime()}, {"me", 0}}}};
    EXPECT_FALSE(service().canSendLive("f1", profile));
    EXPECT_FALSE(service().canSendLive("me", profile));
    // The clock is advanced in milliseconds, so this is 86400 seconds. The wait has to be longer
    // than that: at 86400 seconds the answer is still no, at 86401 it is yes.
    platform::Clock::instance().advance(86400 * 1000);
    EXPECT_FALSE(service().canSendLive("f1"));   // exactly a day: not yet
    platform::Clock::instance().advance(1000);
    EXPECT_TRUE(service().canSendLive("f1"));
    // The device clock set back lengthens the wait; nobody else is asked.
    platform::Clock::instance().setWallClock(platform::Clock::instance().epochMs() - 3600 * 1000);
    EXPECT_FALSE(service().canSendLive("f1"));
    EXPECT_TRUE(env.server.requests().empty());
}

TEST_F(LiveServiceTest, ALifeGoesOutEndToEnd) {
    login();
    // The server has to know the sender before the queued gift is posted in that player's name.
    env.state.addPlayer("me");
    // True means that the attempt was started, not that the life was sent.
    ASSERT_TRUE(service().sendLive("f1"));
    EXPECT_TRUE(sent.empty());   // the dialog is still open
    const auto dialogs = network().argsOf("appRequest");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]["message"], "Ann sent you a life in Tozzlemoor!");
    EXPECT_EQ(dialogs[0]["title"], "A life for you");
    EXPECT_EQ(dialogs[0]["to"], "f1");

    // Taken before the dialog's callback runs. The stored time is compared exactly, so the clock
    // must not move between here and frames().
    const double when = AppConfig::currentTime();
    frames();
    EXPECT_EQ(sent, std::vector<std::string>{"f1"});
    EXPECT_EQ(stored()["live"]["f1"], when);
    EXPECT_FALSE(service().canSendLive("f1"));
    // The wait counts for each friend separately: a gift to f1 does not hold back one to f2.
    EXPECT_TRUE(service().canSendLive("f2"));

    const auto events = lifeSentEvents();
    ASSERT_EQ(events.size(), 1u);
    // The seventh argument is compared with itself, which fixes only the first six; its content is
    // checked on the next line.
    EXPECT_EQ(events[0], (json{"LifeSent", "leaderBoardPanel", "1", "4", "4", "2", events[0][6]}));
    EXPECT_NE(events[0][6].get<std::string>().find("\"fb_id\""), std::string::npos);   // the common payload

    // The gift is queued and reaches the friend's inbox at the server.
    PlayerDataEnvironment::advance(1000);
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return !env.state.player("f1").gifts.empty(); }));
    const json gift = env.state.player("f1").gifts.at(0);
    EXPECT_EQ(gift["type"], "life");
    EXPECT_EQ(gift["fromUserId"], "me");
    EXPECT_EQ(gift["value"], 1);
}

TEST_F(LiveServiceTest, ALifeTheNetworkDidNotSendLeavesNoTrace) {
    struct Case {
        const char* name;
        bool available;
        NativeOutcome dialog;
    };
    // In the first case the dialog is scripted to succeed, but with the network unavailable that
    // result is never used.
    for (const auto& c : {Case{"network unavailable", false, NativeOutcome::Success},
                          Case{"dialog cancelled", true, NativeOutcome::Cancel},
                          Case{"dialog failed", true, NativeOutcome::Failure}}) {
        // Each case starts with new services, so the listener, the login and the scripted dialog
        // all have to be set up again after this reset.
        resetServices();
        LiveService::getInstance().addEventListener(LiveService::SEND_LIVE, [this](platform::Event& e) {
            sent.push_back(std::any_cast<LiveService::Sent>(e.data()).friend_uuid);
        });
        login();
        network().setSupported(c.available);
        network().script("appRequest", c.dialog);
        // True in all three cases, even without a network: the caller learns of the failure only
        // by the missing SEND_LIVE.
        EXPECT_TRUE(service().sendLive("f1")) << c.name;
        frames();
        EXPECT_TRUE(sent.empty()) << c.name;
        // A record never written and a record without "live" both mean that no gift was stored.
        EXPECT_TRUE(stored().is_null() || !stored().contains("live")) << c.name;
        EXPECT_TRUE(service().canSendLive("f1")) << c.name;
        EXPECT_TRUE(lifeSentEvents().empty()) << c.name;
        PlayerDataEnvironment::advance(1000);
        // The result is not checked. The wait only gives a wrongly queued gift the chance to be
        // posted before the list of posts is read.
        PlayerDataEnvironment::pumpUntil([] { return platform::HttpLoader::shared().activeCount() == 0; });
        EXPECT_TRUE(env.state.batchPosts().empty()) << c.name;
    }
}

TEST_F(LiveServiceTest, NothingIsSentWithoutAProfile) {
    // The network is initialised, so the missing profile is what stops the gift before a dialog
    // opens.
    FacebookService::getInstance().initApi();
    EXPECT_FALSE(service().sendLive("f1"));
    EXPECT_TRUE(network().argsOf("appRequest").empty());
}

}  // namespace
}  // namespace tozzle
