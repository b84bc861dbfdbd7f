#include <gtest/gtest.h>

#include <csignal>

#include "BatchTestSupport.h"
#include "game/Common/Configs/AppConfig.h"
#include "game/Services/ServerService.h"
#include "game/Services/StorageService.h"
#include "game/com/Log.h"
#include "platform/net/HttpLoader.h"
#include "platform/storage/StorageRecord.h"

namespace tozzle {
namespace {

using nlohmann::json;
using test::flushAndWait;
using test::FlushOutcome;
using test::PlayerDataEnvironment;
using test::queuedIds;
using testsupport::GameReply;

class BatchFlushTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::init();
        env.startServer();
        env.state.addPlayer("42");
        profile = test::makeCurrentProfile("42");
    }
    BatchRequestService& batch() { return BatchRequestService::getInstance(); }
    void queueUses(int n) {
        for (int i = 0; i < n; ++i) batch().useProduct("BST_" + std::to_string(i));
    }
    PlayerDataEnvironment env;
    std::shared_ptr<UserProfile> profile;
};

TEST_F(BatchFlushTest, MixedAcknowledgementCodes) {
    queueUses(7);
    const auto ids = queuedIds("42");
    // Per entry: success and refusal acknowledge (as text or number); 5xx and 429 do not,
    // nor does an item without a code.
    const std::vector<json> codes = {"200", 500, 404, "429", 503, 201, nullptr};
    json first = json::array();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // The sixth id comes back as a number: it still names its entry.
        json item{{"id", i == 5 ? json(std::stoull(ids[i])) : json(ids[i])}};
        if (!codes[i].is_null()) item["code"] = codes[i];
        first.push_back(item);
    }
    first.push_back({{"id", "999"}, {"code", 200}});   // not queued: ignored
    env.server.replyOnce("POST", "batch", GameReply::properties(first));
    env.state.setEntryCode([](const json&) { return 500; });   // the re-post acknowledges nothing

    EXPECT_EQ(flushAndWait("42"), "fail");
    EXPECT_EQ(queuedIds("42"), (std::vector<std::string>{ids[1], ids[3], ids[4], ids[6]}));
    const auto posts = env.state.batchPosts();   // the scripted first post is not the state's
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0], queuedIds("42"));        // posted again at once, with what stayed

    // The removals are on disk already.
    env.restart();
    EXPECT_EQ(queuedIds("42"), (std::vector<std::string>{ids[1], ids[3], ids[4], ids[6]}));
}

TEST_F(BatchFlushTest, ALongQueueGoesOutInFullBatchesOneAfterTheOther) {
    // The loopback server takes form bodies of at most 8 KiB, less than 50 entries need: the
    // batch size is lowered here, the rule is the same.
    batch().BATCH_REQ_COUNT = 10;
    queueUses(24);
    EXPECT_EQ(flushAndWait("42"), "done");
    const auto posts = env.state.batchPosts();
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(posts[0].size(), 10u);
    EXPECT_EQ(posts[1].size(), 10u);
    EXPECT_EQ(posts[2].size(), 4u);
    EXPECT_TRUE(batch().queue("42").empty());
    EXPECT_EQ(env.state.appliedIds().size(), 24u);
}

TEST_F(BatchFlushTest, ThreeChangesInOneSecondGoOutInTheFirstFlush) {
    batch().useProduct("A");
    PlayerDataEnvironment::advance(300);
    batch().useProduct("B");
    PlayerDataEnvironment::advance(300);
    batch().useProduct("C");
    PlayerDataEnvironment::advance(400);   // the first timer fires
    EXPECT_TRUE(batch().isFlushing());
    PlayerDataEnvironment::advance(600);   // the other two wait for the lock
    EXPECT_EQ(batch().waitingCount(), 2u);
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return !batch().isFlushing(); }));
    const auto posts = env.state.batchPosts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].size(), 3u);
    EXPECT_EQ(batch().waitingCount(), 0u);
    EXPECT_TRUE(batch().queue("42").empty());
}

TEST_F(BatchFlushTest, AGuestIsRegisteredBeforeItsFirstBatch) {
    const std::string guest = batch().regNewGuest();
    auto guestProfile = UserProfile::create(guest, nullptr, false);
    batch().useProduct("BST_HAMMER", guestProfile);
    batch().useProduct("BST_BOMB", guestProfile);
    EXPECT_EQ(flushAndWait(guest), "done");

    std::vector<std::string> order;
    for (const auto& r : env.server.requests()) {
        if (r.authenticated && r.http.method == "POST") order.push_back(r.resource);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"register", "batch"}));
    auto registers = env.server.requests("POST", "register");
    ASSERT_FALSE(registers.empty());
    EXPECT_EQ(registers.back().data, json({{"userId", guest}}));
    EXPECT_EQ(registers.back().auth("username"), "");
    EXPECT_EQ(env.state.registered(), std::vector<std::string>{guest});
    const auto posts = env.state.batchPosts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].size(), 2u);
}

TEST_F(BatchFlushTest, TransientFailuresKeepEveryEntry) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        {"server error", [&] { env.state.failResource("batch", 500); }},
        {"unavailable", [&] { env.state.failResource("batch", 503); }},
        {"too many requests", [&] { env.state.failResource("batch", 429); }},
        {"reply without properties", [&] { env.server.replyOnce("POST", "batch", GameReply::json({{"ok", true}})); }},
        {"properties not a list", [&] { env.server.replyOnce("POST", "batch", GameReply::properties({{"id", 1}})); }},
        {"no reply in time",
         [&] {
             PlayerDataEnvironment::setRequestTimeout(1);
             env.server.replyOnce("POST", "batch", GameReply::never());
         }},
        {"no connection", [&] { env.server.stop(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queueUses(3);
        const auto before = queuedIds("42");
        c.arrange();
        EXPECT_EQ(flushAndWait("42"), "fail");
        EXPECT_EQ(queuedIds("42"), before);
        EXPECT_FALSE(batch().isFlushing());   // the lock is free for the next flush

        // Once the server is back, the same entries go out and leave.
        env.state.failResource("batch", 0);
        env.server.clearReplies();
        env.state.install(env.server);
        if (!env.server.http().running()) {
            env.server.start();
            env.server.useInGame();
            ServerService::getInstance().setServerUrl(AppConfig::restHost() + AppConfig::restVersion());
        }
        PlayerDataEnvironment::setRequestTimeout(60);
        EXPECT_EQ(flushAndWait("42"), "done");
        EXPECT_TRUE(batch().queue("42").empty());
    }
}

TEST_F(BatchFlushTest, WaitingFlushesRunInPriorityOrder) {
    env.state.setBatchReplyDelay(std::chrono::milliseconds(200));
    std::vector<std::string> order;
    auto note = [&](const char* name) { return [&order, name](const std::string&) { order.push_back(name); }; };
    queueUses(1);
    batch().flushDumpToServer("42", note("first"));
    batch().flushDumpToServer("a", note("low a"));
    batch().flushDumpToServer("b", note("high b"), {}, "high");
    batch().flushDumpToServer("c", note("low c"));
    EXPECT_EQ(batch().waitingCount(), 3u);
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return order.size() == 4; }));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "high b", "low a", "low c"}));
}

TEST_F(BatchFlushTest, ALongWaitingListDrainsWithoutNesting) {
    env.state.setBatchReplyDelay(std::chrono::milliseconds(100));
    queueUses(1);
    int done = 0;
    batch().flushDumpToServer("42");
    // Far more waiting calls than a stack of nested flushes could hold.
    constexpr int waiting = 200'000;
    for (int i = 0; i < waiting; ++i) batch().flushDumpToServer("nobody", [&](const std::string&) { ++done; });
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return !batch().isFlushing(); }));
    EXPECT_EQ(done, waiting);
    EXPECT_EQ(batch().waitingCount(), 0u);
}

// ---------------------------------------------------------------------------------------
// Killed and started again

TEST_F(BatchFlushTest, AcknowledgedEntriesAreNotSentAgainAfterAKill) {
    queueUses(6);
    const auto ids = queuedIds("42");
    env.state.setEntryCode([&](const json& entry) -> std::optional<int> {
        std::string id = entry["properties"]["id"];
        if (id == ids[3]) return 500;   // the fourth is not acknowledged this time
        return std::nullopt;
    });
    batch().flushDumpToServer("42");
    // Stop once the reply has been taken in (the re-post is not on the wire yet).
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return batch().queue("42").size() == 1; }));
    env.restart();

    env.state.setEntryCode({});
    EXPECT_EQ(queuedIds("42"), std::vector<std::string>{ids[3]});
    EXPECT_EQ(flushAndWait("42"), "done");
    const auto posts = env.state.batchPosts();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[1], std::vector<std::string>{ids[3]});
    auto applied = env.state.appliedIds();
    std::sort(applied.begin(), applied.end());
    auto expected = ids;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(applied, expected);   // every change once, none lost
}

TEST_F(BatchFlushTest, EntriesWhoseReplyNeverArrivedAreSentOnceMoreWithTheirIds) {
    queueUses(4);
    const auto ids = queuedIds("42");
    env.state.setBatchReplyDelay(std::chrono::milliseconds(2000));
    batch().flushDumpToServer("42");
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return env.state.appliedIds().size() == 4; }));
    env.restart();   // killed while the reply was on its way

    env.state.setBatchReplyDelay(std::chrono::milliseconds(0));
    EXPECT_EQ(queuedIds("42"), ids);
    batch().useProduct("BST_NEW", profile);   // a change of the new run
    EXPECT_EQ(flushAndWait("42"), "done");
    const auto posts = env.state.batchPosts();
    ASSERT_EQ(posts.size(), 2u);
    auto resent = posts[1];
    ASSERT_EQ(resent.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(resent.begin(), resent.begin() + 4), ids);
    EXPECT_EQ(env.state.appliedIds().size(), 5u);   // the server took the repeats as seen
    EXPECT_TRUE(batch().queue("42").empty());
}

using BatchKillDeathTest = BatchFlushTest;

TEST_F(BatchKillDeathTest, EveryQueuedChangeSurvivesAKilledProcess) {
    GTEST_FLAG_SET(death_test_style, "fast");
    env.server.stop();   // no server threads across the fork
    // The child queues its changes and is killed at once, without any exit path running.
    EXPECT_EXIT(
        {
            for (int i = 0; i < 5; ++i) BatchRequestService::getInstance().useProduct("BST_" + std::to_string(i));
            std::raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    env.restart();
    const auto& queue = BatchRequestService::getInstance().queue("42");
    ASSERT_EQ(queue.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(queue[i].data, json({{"productId", "BST_" + std::to_string(i)}}));
}

}  // namespace
}  // namespace tozzle
