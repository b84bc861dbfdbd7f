/*
 * Runs the AssetsLoader queue against a loopback HTTP server and checks which assets start, in
 * what order, how failures are retried and what the queue announces. A typical test registers
 * routes, adds assets and pumps until the states it waits for are reached. Gates hold replies back
 * on the server side, so an asset can be observed while it loads, and the retry delay passes when
 * a test steps the application clock. The queue is reached through static calls and so is shared
 * between tests, which is why the base fixture resets it in teardown.
 */
#include <gtest/gtest.h>

#include "LoaderTestSupport.h"

using namespace loadertest;

namespace {

class AssetsLoaderTest : public LoaderTest {
protected:
    void SetUp() override {
        LoaderTest::SetUp();
        // Listening starts before a test adds its first asset, so even the earliest event is
        // recorded.
        queueEvents.listen(AssetsLoader::EvDispatcher());
    }
    // The keys of the assets the queue announced as complete.
    std::vector<std::string> completedKeys() const {
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < queueEvents.types.size(); ++i)
            if (queueEvents.types[i] == Asset::COMPLETE) {
                // The pointer form of any_cast gives null when the event carries something else,
                // so such an event shows up as "?" in the comparison instead of throwing. The log
                // appends to types and data together, so one index serves both.
                const auto* a = std::any_cast<std::shared_ptr<Asset>>(&queueEvents.data[i]);
                keys.push_back(a ? (*a)->key() : "?");
            }
        return keys;
    }
    EventLog queueEvents;
};

TEST_F(AssetsLoaderTest, TwoAssetsOfOnePriorityLoadOneAfterTheOther) {
    // The held reply keeps a loading while the two states are compared; /b has no gate and answers
    // as soon as it is asked.
    onGated("/a", "a", "A");
    server.on("GET", "/b", LoopbackServer::respond(200, "B"));
    auto a = asset("a", "/a");
    auto b = asset("b", "/b");
    AssetsLoader::addAsset(a);
    AssetsLoader::addAsset(b);
    EXPECT_TRUE(a->isLoading());
    EXPECT_FALSE(b->isLoading());
    EXPECT_EQ(AssetsLoader::AssetsCount(), 2u);

    gate("a").open = true;
    ASSERT_TRUE(pumpUntil([&] { return b->isLoaded(); }));
    EXPECT_EQ(requestPaths(), (std::vector<std::string>{"/a", "/b"}));
    EXPECT_EQ(completedKeys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(AssetsLoader::isCompleteLoaded({"a", "b"}));
}

// After the first 404 both assets are loading, a for the second time, while a's retry timer is
// still pending. When that timer fires it finds a loading and must not send a third request to /a.
TEST_F(AssetsLoaderTest, WhenTheFirstFailsBothStartAndItsOwnRetryFindsItLoading) {
    int callsToA = 0;
    Gate* hold = &gate("a2");
    server.on("GET", "/a", [&callsToA, hold](const ReceivedRequest&, Reply& r) {
        // The first call fails at once and later ones wait at the gate, so the second load of a is
        // still in flight when the timer falls due.
        if (callsToA++ == 0) {
            r.status = 404;
            return;
        }
        hold->wait();
        r.body = "A";
    });
    onGated("/b", "b", "B");
    auto a = asset("a", "/a");
    auto b = asset("b", "/b");
    AssetsLoader::addAsset(a);
    AssetsLoader::addAsset(b);
    ASSERT_TRUE(pumpUntil([&] { return a->FailCount() == 1; }));
    EXPECT_TRUE(a->isLoading());
    EXPECT_TRUE(b->isLoading());
    EXPECT_TRUE(a->delayPending());
    // Three requests are the failed /a, the repeated /a and /b. Waiting for them before the clock
    // moves means both held replies are pending when the timer fires.
    ASSERT_TRUE(pumpUntil([&] { return server.requestCount() == 3; }));

    step(500);  // the retry: a is loading, nothing new
    EXPECT_FALSE(a->delayPending());
    gate("a2").open = true;
    gate("b").open = true;
    ASSERT_TRUE(pumpUntil([&] { return a->isLoaded() && b->isLoaded(); }));
    EXPECT_EQ(requestsTo("/a"), 2u);
    EXPECT_EQ(requestsTo("/b"), 1u);
}

TEST_F(AssetsLoaderTest, LowerPrioritiesLoadFirstAndANegativeOneNeverWaits) {
    onGated("/first", "first");
    onGated("/p1", "p1");
    onGated("/neg", "neg");
    server.on("GET", "/p2", LoopbackServer::respond(200, "x"));
    // Added to an idle queue, this one starts despite having the largest number. Priority orders
    // the assets left waiting: p1 goes before p2 although it is added after it.
    auto first = asset("first", "/first", Asset::TYPE_TEXT, 5);
    auto p2 = asset("p2", "/p2", Asset::TYPE_TEXT, 2);
    auto p1 = asset("p1", "/p1", Asset::TYPE_TEXT, 1);
    auto neg = asset("neg", "/neg", Asset::TYPE_TEXT, -1);
    AssetsLoader::addAsset(first);
    AssetsLoader::addAsset(p2);
    AssetsLoader::addAsset(p1);
    AssetsLoader::addAsset(neg);
    EXPECT_TRUE(first->isLoading());
    EXPECT_FALSE(p2->isLoading() || p1->isLoading());
    EXPECT_TRUE(neg->isLoading());

    gate("neg").open = true;  // finishing the unordered one starts nothing while `first` loads
    ASSERT_TRUE(pumpUntil([&] { return neg->isLoaded(); }));
    EXPECT_FALSE(p2->isLoading() || p1->isLoading());

    gate("first").open = true;
    ASSERT_TRUE(pumpUntil([&] { return first->isLoaded(); }));
    EXPECT_TRUE(p1->isLoading());
    EXPECT_FALSE(p2->isLoading());
    gate("p1").open = true;
    ASSERT_TRUE(pumpUntil([&] { return p2->isLoaded(); }));
    auto paths = requestPaths();
    ASSERT_EQ(paths.size(), 4u);
    std::sort(paths.begin(), paths.begin() + 2);  // those two went out together
    EXPECT_EQ(paths, (std::vector<std::string>{"/first", "/neg", "/p1", "/p2"}));
    // neg completes before first because its gate was opened first, not because of its priority.
    EXPECT_EQ(completedKeys(), (std::vector<std::string>{"neg", "first", "p1", "p2"}));
}

TEST_F(AssetsLoaderTest, NowStartsAnAssetWhileAnotherLoads) {
    // The test leaves this gate shut, so a cannot finish before b; teardown opens it and lets the
    // held handler return.
    onGated("/a", "a");
    server.on("GET", "/b", LoopbackServer::respond(200, "x"));
    auto a = asset("a", "/a");
    auto b = asset("b", "/b");
    AssetsLoader::addAsset(a);
    AssetsLoader::addAsset(b, true);
    EXPECT_TRUE(b->isLoading());
    ASSERT_TRUE(pumpUntil([&] { return b->isLoaded(); }));
    EXPECT_TRUE(a->isLoading());
}

TEST_F(AssetsLoaderTest, ACriticalAssetIsRetriedTwiceThenOneBareErrorIsAnnounced) {
    server.on("GET", "/down", LoopbackServer::respond(500, "down"));
    auto a = asset("down", "/down");
    AssetsLoader::addAsset(a);
    // Each pass waits for one more failure. After the first two, nothing is announced and the
    // asset rests for 500 ms: at 499 it is still idle, and one more millisecond starts it again.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(pumpUntil([&] { return a->FailCount() == attempt; }));
        EXPECT_EQ(server.requestCount(), static_cast<std::size_t>(attempt));
        if (attempt < 3) {
            EXPECT_TRUE(queueEvents.types.empty());
            step(499);
            EXPECT_FALSE(a->isLoading());
            step(1);
            EXPECT_TRUE(a->isLoading());
        }
    }
    EXPECT_EQ(queueEvents.types, std::vector<std::string>{Asset::IO_ERROR});
    // The error event has no data, unlike COMPLETE, whose data holds the asset that completedKeys
    // reads.
    EXPECT_FALSE(queueEvents.data.front().has_value());
    // Ten times the retry delay, enough to expose a fourth attempt if one were scheduled.
    step(5000);
    EXPECT_FALSE(a->isLoading());
    EXPECT_EQ(server.requestCount(), 3u);
    EXPECT_TRUE(AssetsLoader::hasAsset("down"));
    EXPECT_TRUE(a->isError());
    EXPECT_NE(log().find("ERRORError Load Asset:[ key:down priority:0 critical:true src:" + server.url("/down") +
                         " fails:3 "),
              std::string::npos)
        << log();
}

TEST_F(AssetsLoaderTest, ANonCriticalAssetIsGivenUpOnlyInTheLog) {
    // Built by hand because the asset() helper would point it at the loopback server; this address
    // has no route there. The last argument makes it non-critical.
    auto a = std::make_shared<Asset>("quiet", "http://127.0.0.1:1/x", Asset::TYPE_TEXT, 0, false);
    AssetsLoader::addAsset(a);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_TRUE(pumpUntil([&] { return a->FailCount() == attempt; }));
        step(500);
    }
    EXPECT_TRUE(queueEvents.types.empty());
    EXPECT_NE(log().find("ERRORError Load Asset  Key:quiet  URL:http://127.0.0.1:1/x\n"), std::string::npos) << log();
}

TEST_F(AssetsLoaderTest, CompletionAndProgressOfSetsOfKeys) {
    server.on("GET", "/one", LoopbackServer::respond(200, "12345"));
    server.on("GET", "/two", LoopbackServer::respond(200, "123"));
    server.on("GET", "/bad", LoopbackServer::respond(404, "nope"));
    // Negative priorities let the three load side by side, so the failing one holds up neither of
    // the others.
    auto one = asset("one", "/one", Asset::TYPE_TEXT, -1);
    auto two = asset("two", "/two", Asset::TYPE_TEXT, -1);
    auto bad = asset("bad", "/bad", Asset::TYPE_TEXT, -1);
    for (auto& a : {one, two, bad}) AssetsLoader::addAsset(a);
    ASSERT_TRUE(pumpUntil([&] { return one->isLoaded() && two->isLoaded() && bad->isError(); }));

    struct Case { std::vector<std::string> keys; bool complete; double total; };
    // An empty set counts as complete with 0 bytes. "one" and "two" add up to 5 + 3 = 8, while a
    // failed or unknown key adds nothing and makes the set incomplete, so "one" with "bad" stays
    // at 5 even though the 404 reply had a body.
    const Case cases[] = {
        {{}, true, 0},
        {{"one"}, true, 5},
        {{"one", "two"}, true, 8},
        {{"one", "bad"}, false, 5},
        {{"one", "nobody"}, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        EXPECT_EQ(AssetsLoader::isCompleteLoaded(c.keys), c.complete);
        auto progress = AssetsLoader::getProgress(c.keys);
        EXPECT_EQ(progress.bytesTotal(), c.total);
        EXPECT_EQ(progress.bytesLoaded(), c.total);
    }
}

TEST_F(AssetsLoaderTest, DeleteAssetForgetsEveryAssetOfTheKey) {
    onGated("/a", "a");
    auto a1 = asset("a", "/a");
    auto a2 = asset("a", "/a", Asset::TYPE_TEXT, 0);
    auto b = asset("b", "/b");
    AssetsLoader::addAsset(a1);
    AssetsLoader::addAsset(a2, true);
    AssetsLoader::addAsset(b);
    // With two assets under one key, the lookup returns the one added first.
    EXPECT_EQ(AssetsLoader::getAsset("a"), a1);
    AssetsLoader::deleteAsset("a");
    EXPECT_FALSE(AssetsLoader::hasAsset("a"));
    EXPECT_EQ(AssetsLoader::getAsset("a"), nullptr);
    EXPECT_EQ(AssetsLoader::AssetsCount(), 1u);
    gate("a").open = true;
    // Deleting does not cancel the downloads: both requests wait at the same gate, and both assets
    // still finish once it opens.
    ASSERT_TRUE(pumpUntil([&] { return a1->isLoaded() && a2->isLoaded(); }));
    EXPECT_TRUE(queueEvents.types.empty()) << "the queue no longer listens to them";
}

TEST_F(AssetsLoaderTest, AddedAssetsGetTheDefaultSecurityDomainWhenTheyHaveNone) {
    // The default has to be set before the assets are added, since it is filled in by addAsset and
    // read back right after it, without waiting for a load.
    AssetsLoader::setDefSecurityDomain("current");
    auto plain = std::make_shared<Asset>("p", "http://127.0.0.1:1/p", Asset::TYPE_MEDIA, -1);
    auto own = std::make_shared<Asset>("o", "http://127.0.0.1:1/o", Asset::TYPE_MEDIA, -1);
    own->setSecurityDomain("own");
    AssetsLoader::addAsset(plain);
    AssetsLoader::addAsset(own);
    EXPECT_EQ(plain->securityDomain(), "current");
    EXPECT_EQ(own->securityDomain(), "own");
    EXPECT_EQ(AssetsLoader::defSecurityDomain(), "current");
}

}  // namespace
