/*
 * Tests how the network monitor decides whether the game is online: it sends a HEAD request to a
 * probe address and goes by the answer. Each finished probe raises NET_STATUS_CHANGED with a bool,
 * even if the state is the same as before. A small local server plays the probe, and its status
 * code is changed between probes.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "ServicesTestKit.h"
#include "game/Common/Configs/AppConfig.h"
#include "platform/runtime/Settings.h"
#include "support/GameTestEnvironment.h"

using namespace tozzle;
using testsupport::LoopbackServer;

namespace {

struct NetMonitorServiceTest : test::ServicesTest {
    LoopbackServer probe;
    // Atomic because the server's handler reads it while the test changes it.
    std::atomic<int> status{200};
    std::vector<bool> events;
    platform::ListenerHandle listener;

    void SetUp() override {
        test::ServicesTest::SetUp();
        probe.on("GET", "/", [this](const testsupport::ReceivedRequest&, testsupport::Reply& r) { r.status = status; });
        probe.start();
        // Set before the service is first used, because its first probe starts without waiting for
        // init().
        NetMonitorService::setProbeAddress(probe.url("/"));
    }
    NetMonitorService& service() {
        auto& s = NetMonitorService::getInstance();
        // The handle keeps a second call from adding another listener, which would record each
        // event twice.
        if (!listener.active())
            listener = s.addEventListener(NetMonitorService::NET_STATUS_CHANGED, [this](platform::Event& e) {
                ASSERT_NE(e.dataAs<bool>(), nullptr);
                events.push_back(*e.dataAs<bool>());
            });
        return s;
    }
    bool waitForEvents(std::size_t n) { return pumpUntil([&] { return events.size() >= n; }); }
};

TEST_F(NetMonitorServiceTest, StartsOfflineAndGoesOnlineWhenTheProbeAnswers) {
    auto& s = service();
    s.init();
    // Nothing has been pumped yet, so this is the state before any result.
    EXPECT_FALSE(s.isOnline());
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_TRUE(s.isOnline());
    EXPECT_EQ(events, std::vector<bool>{true});
    // init() adds no second probe to the one already started.
    EXPECT_EQ(probe.requestCount(), 1u);
    EXPECT_EQ(probe.requests()[0].method, "HEAD");
}

TEST_F(NetMonitorServiceTest, EveryNetworkChangeProbesAgainAndReports) {
    // The server answers, but with an error status, and that counts as offline.
    status = 503;
    auto& s = service();
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_FALSE(s.isOnline());

    s.networkChanged();
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_FALSE(s.isOnline());  // unchanged, reported all the same

    status = 200;
    s.networkChanged();
    ASSERT_TRUE(waitForEvents(3));
    EXPECT_TRUE(s.isOnline());

    // From here the connection itself fails, which gives the same result as the error status.
    probe.stop();
    s.networkChanged();
    ASSERT_TRUE(waitForEvents(4));
    EXPECT_FALSE(s.isOnline());
    EXPECT_EQ(events, (std::vector<bool>{false, false, true, false}));
}

TEST_F(NetMonitorServiceTest, NoProbeResultMeansOffline) {
    status = 200;
    probe.stop();
    auto& s = service();
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_FALSE(s.isOnline());
}

}  // namespace

namespace {

// An address set by hand comes before the one in the settings, and the game server's host is used
// when neither is present.
TEST(NetMonitorProbe, TheAddressSetThenTheSettingsThenTheGameServer) {
    test::GameTestEnvironment env;
    NetMonitorService::setProbeAddress("");
    EXPECT_EQ(NetMonitorService::probeAddress(), AppConfig::restHost());
    platform::Settings::instance().network.probeAddress = "http://127.0.0.1:9/probe";
    EXPECT_EQ(NetMonitorService::probeAddress(), "http://127.0.0.1:9/probe");
    NetMonitorService::setProbeAddress("http://127.0.0.1:9/set");
    EXPECT_EQ(NetMonitorService::probeAddress(), "http://127.0.0.1:9/set");
    // The address is static and would outlive this test, so it is put back.
    NetMonitorService::setProbeAddress("");
}

}  // namespace
