/*
 * Pins down what the builders of BatchRequestService put into a player's queue: method, uri, data
 * and entry id, and the cases in which nothing is queued. Unless handed a profile, a builder works
 * for the current one, which makeCurrentProfile() sets in DataService. No test here starts a
 * server; they read the queue, the stored dump, the log and the profile directly after the calls.
 */
#include <gtest/gtest.h>

#include <functional>

#include "BatchTestSupport.h"
#include "game/Common/Configs/AppConfig.h"
#include "game/Services/StorageService.h"
#include "platform/storage/StorageRecord.h"
#include "game/com/Log.h"
#include "game/profiles/UserProgress.h"
#include "platform/net/HttpLoader.h"
#include "platform/runtime/Clock.h"

namespace tozzle {
namespace {

using nlohmann::json;
using test::PlayerDataEnvironment;

class BatchBuildersTest : public ::testing::Test {
protected:
    // env is a member and so already constructed when SetUp() runs, which puts the environment in
    // place before the log is opened.
    void SetUp() override { Log::init(); }
    PlayerDataEnvironment env;
    BatchRequestService& batch() { return BatchRequestService::getInstance(); }
    std::string logText() { return env.readStorageFile("log.txt"); }
};

TEST_F(BatchBuildersTest, EachBuilderQueuesItsEntry) {
    auto profile = test::makeCurrentProfile("42");
    // The level builders need progress to work on: a win writes its score and keys into it.
    profile->setProgress(UserProgress::create("42", false));
    const std::string P = "/v0.3/user/42/";
    const std::string platformName = AppConfig::PLATFORM();
    // One builder call and the entry it must leave at the end of the queue.
    struct Case {
        const char* name;
        std::function<void()> build;
        std::string method;
        std::string uri;
        json data;
    };
    // The last argument often decides the shape of an entry. For endLevel(), "win" leads to
    // levels/1/win and "no_moves" to levels/1/loss, while exitStatus carries the word itself. For
    // enableGiftsRequests(), "gifts" or "requests" picks both the path and the key, giftId or
    // requestId. Calls with a list queue one entry whose data holds an object per element, so
    // sendRequests() to "7" and "8" still adds just one. A delete carries its id in the uri and
    // has null data.
    const std::vector<Case> cases = {
        {"buyProduct", [&] { batch().buyProduct("BST_HAMMER", "d1", "coins"); }, "POST", P + "purchase",
         {{"ownerId", "42"}, {"platform", platformName}, {"mapId", 0}, {"level", 0}, {"inLevel", 0},
          {"items", {{{"productId", "BST_HAMMER"}, {"discountId", "d1"}, {"quantity", 1}, {"currency", "coins"}}}}}},
        {"useProduct", [&] { batch().useProduct("BST_HAMMER"); }, "PUT", P + "products", {{"productId", "BST_HAMMER"}}},
        {"startLevel", [&] { batch().startLevel(0, 7); }, "PUT", P + "levels/7/start/?mapId=0",
         {{"updateLives", 0}, {"updateLifeTimer", 0}}},
        {"endLevel win", [&] { batch().endLevel(0, 1500, 2, 1, 99, 12, 61, "win"); }, "PUT", P + "levels/1/win/?mapId=0",
         {{"updateLives", 0}, {"score", 1500}, {"earned", 2}, {"coins", 0}, {"platform", platformName},
          {"moves", 12}, {"time", 61}, {"exitStatus", "win"}}},
        {"endLevel no_moves", [&] { batch().endLevel(0, 10, 0, 1, 0, 0, 30, "no_moves"); }, "PUT",
         P + "levels/1/loss/?mapId=0",
         {{"updateLives", 0}, {"score", 10}, {"earned", 0}, {"coins", 0}, {"platform", platformName},
          {"moves", 0}, {"time", 30}, {"exitStatus", "no_moves"}}},
        {"sendRequests", [&] { batch().sendRequests({"7", "8"}, "life"); }, "PUT", P + "requests",
         {{{"toUserId", "7"}, {"type", "life"}}, {{"toUserId", "8"}, {"type", "life"}}}},
        {"sendGift", [&] { batch().sendGift("7", "LIFE"); }, "PUT", P + "gifts",
         {{{"toUserId", "7"}, {"type", "LIFE"}, {"value", 1}}}},
        {"enableGiftsRequests gifts", [&] { batch().enableGiftsRequests({"g1", "g2"}, "gifts"); }, "POST",
         P + "gifts/enable", {{{"giftId", "g1"}}, {{"giftId", "g2"}}}},
        {"enableGiftsRequests requests", [&] { batch().enableGiftsRequests({"r1"}, "requests"); }, "POST",
         P + "requests/enable", {{{"requestId", "r1"}}}},
        {"deleteGiftRequest", [&] { batch().deleteGiftRequest("g9", "gifts"); }, "DELETE", P + "gifts/g9", nullptr},
        {"unlockChapter", [&] { batch().unlockChapter(3, "inapp"); }, "PUT", P + "chapters/3",
         {{"type", "inapp"}, {"platform", platformName}}},
        {"registerDeviceId", [&] { batch().registerDeviceId("tok"); }, "PUT", P + "devices",
         {{"userId", "42"}, {"deviceId", "tok"}, {"platform", platformName}, {"mac", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one queue that keeps growing, so each is measured against the size
        // before its own call.
        const std::size_t before = batch().queue("42").size();
        c.build();
        const auto& queue = batch().queue("42");
        // Must hold before back() is read: on an empty queue back() is undefined, and without
        // growth it would be the previous case's entry.
        ASSERT_EQ(queue.size(), before + 1);
        EXPECT_EQ(queue.back().method, c.method);
        EXPECT_EQ(queue.back().uri, c.uri);
        EXPECT_EQ(queue.back().data, c.data);
        EXPECT_EQ(queue.back().toJson()["class"], json({"request"}));
    }
}

TEST_F(BatchBuildersTest, EntryIdsAreTheStartTimeAndACounter) {
    test::makeCurrentProfile("42");
    // Taken before anything is queued. The comparison below relies on the test clock standing
    // still until a test advances it.
    const std::string prefix = std::to_string(platform::Clock::instance().epochMs());
    ASSERT_EQ(prefix.size(), 13u);
    // Eleven entries take the counter to two digits: it runs from "0" to "10" without padding.
    for (int i = 0; i < 11; ++i) batch().useProduct("BST_HAMMER");
    const auto& queue = batch().queue("42");
    EXPECT_EQ(queue[0].id, prefix + "0");
    EXPECT_EQ(queue[10].id, prefix + "10");
}

TEST_F(BatchBuildersTest, AGuestIdQueuesItsRegistrationFirst) {
    const std::string prefix = std::to_string(platform::Clock::instance().epochMs());
    const std::string guest = batch().regNewGuest();
    // A guest id is a minus sign, the time in milliseconds and a number up to 9999. rfind() with
    // position 0 matches only at the start, so the result 0 means that the id begins with this
    // prefix.
    ASSERT_EQ(guest.rfind("-" + prefix, 0), 0u);
    const std::string suffix = guest.substr(1 + prefix.size());
    ASSERT_FALSE(suffix.empty());
    // The number is not padded: "0" and "42" pass, "0042" does not.
    EXPECT_TRUE(suffix == "0" || suffix[0] != '0');
    EXPECT_LE(std::stoi(suffix), 9999);
    // The registration lies in the queue of the new guest id itself, so it goes ahead of whatever
    // that guest queues later.
    const auto& queue = batch().queue(guest);
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0].uri, "/v0.3/user/register");
    EXPECT_EQ(queue[0].method, "POST");
    EXPECT_EQ(queue[0].data, json({{"userId", guest}}));
}

TEST_F(BatchBuildersTest, WithoutAProfileNothingIsQueued) {
    batch().buyProduct("BST_HAMMER", "", "coins");
    batch().useProduct("BST_HAMMER");
    batch().startLevel(0, 1);
    batch().endLevel(0, 1, 1, 1, 0, 1, 1, "win");
    batch().sendRequests({"7"}, "life");
    batch().sendGift("7", "LIFE");
    batch().enableGiftsRequests({"g"}, "gifts");
    batch().deleteGiftRequest("g", "gifts");
    batch().unlockChapter(3, "inapp");
    batch().registerDeviceId("tok");
    // Looks at the whole stored dump instead of one player's queue, so that an entry filed under
    // an unexpected id, even an empty one, would show too.
    const auto dump = StorageService::getInstance().getBatchDump()->data()[BatchRequestService::DUMP_KEY];
    EXPECT_TRUE(dump.empty()) << dump.dump();
    const std::string log = logText();
    // The texts are matched to the letter, odd spellings included, so a change to a log message
    // has to be made here as well. buyProduct(), useProduct() and sendGift() are checked only for
    // queueing nothing.
    for (const char* text : {"BatchRequest::startLevel undefined user profile.",
                             "Bathcrequest::endLevel undefined user profile.",
                             "Batchrequest::sendRequests undefined user profile.",
                             "Batchrequest::enableGiftsRequests undefined user profile.",
                             "Batchrequest::deleteGiftRequest undefined user profile.",
                             "Batchrequest::unlockChapter undefined user profile.",
                             "Batchrequest::registerDeviceId undefined user profile."}) {
        EXPECT_NE(log.find(text), std::string::npos) << text;
    }
}

TEST_F(BatchBuildersTest, EmptyListsAndTokensQueueNothingAndStartNoTimer) {
    test::makeCurrentProfile("42");
    batch().sendRequests({}, "life");
    batch().enableGiftsRequests({}, "gifts");
    batch().registerDeviceId("");
    EXPECT_TRUE(batch().queue("42").empty());
    EXPECT_NE(logText().find("Invalid deviceId:[]"), std::string::npos);
    // A queued change starts its flush one second later. Had one of the calls above set that
    // timer, it would fire within these 1000 ms and show as a running flush or an active request.
    PlayerDataEnvironment::advance(1000);
    EXPECT_FALSE(batch().isFlushing());
    EXPECT_EQ(platform::HttpLoader::shared().activeCount(), 0u);
}

TEST_F(BatchBuildersTest, LevelEndsHoldAndSpendLives) {
    auto profile = test::makeCurrentProfile("42");
    profile->setProgress(UserProgress::create("42", false));
    // Starting a level moves one life from the player's stock to the held ones: 4 free and 1 held.
    batch().startLevel(0, 1);
    EXPECT_EQ(profile->lives(), 4);
    EXPECT_EQ(profile->heldLives(), 1);
    batch().endLevel(0, 500, 0, 1, 0, 0, 40, "no_moves");   // the held life back, then one spent
    EXPECT_EQ(profile->lives(), 4);
    EXPECT_EQ(profile->heldLives(), 0);
    // The 500 points of the lost level are not recorded.
    EXPECT_EQ(profile->progress()->data[0]->score, 0);

    batch().startLevel(0, 1);
    // The second start holds a life again, leaving 3, and the win gives it back without spending
    // one, hence 4. Score and keys go to data[0], which is level 1.
    batch().endLevel(0, 800, 2, 1, 0, 5, 40, "win");
    EXPECT_EQ(profile->lives(), 4);
    EXPECT_EQ(profile->progress()->data[0]->score, 800);
    EXPECT_EQ(profile->progress()->data[0]->keys, 2);
    EXPECT_EQ(profile->progress()->length(), 2);
}

TEST_F(BatchBuildersTest, QueuedAnswersToInboxItemsAreFound) {
    test::makeCurrentProfile("42");
    batch().deleteGiftRequest("g77", "gifts");
    batch().enableGiftsRequests({"r5", "r6"}, "requests");
    struct Case {
        std::string uuid, item, kind;
        bool found;
    };
    // Player, kind and id must all fit. "r6" is found although it is the second id of its entry,
    // "r5" is not found as a gift because it was queued under requests, and player 43 has nothing
    // queued.
    const std::vector<Case> cases = {
        {"42", "g77", "gifts", true},     {"42", "g7", "gifts", true},   // containment: a prefix of a queued id
        {"42", "g77", "requests", false}, {"42", "r6", "requests", true},
        {"42", "r7", "requests", false},  {"42", "r5", "gifts", false},
        {"43", "g77", "gifts", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(batch().hasGiftRequest(c.uuid, c.item, c.kind), c.found) << c.uuid << " " << c.item << " " << c.kind;
    }
}

}  // namespace
}  // namespace tozzle
