/*
 * Checks when UrlMonitor asks its address for an answer and when it reports the result. A check
 * begins with start, with networkChanged, or with update once the poll interval has passed; its
 * result arrives only while the HttpLoader is polled. The fixture's callback appends each report
 * to events, which the tests compare as a whole, so a surplus report fails them as surely as a
 * missing one.
 */
#include "platform/net/UrlMonitor.h"

#include <gtest/gtest.h>

#include <vector>

#include "Pump.h"
#include "support/LoopbackServer.h"

using namespace std::chrono_literals;
using platform::HttpLoader;
using platform::UrlMonitor;
using testsupport::LoopbackServer;
using testsupport::ReceivedRequest;
using testsupport::Reply;

namespace {

class UrlMonitorTest : public ::testing::Test {
protected:
    // The monitor is left unstarted, so a test can still set an interval, a callback or another
    // route before the first check.
    void SetUp() override {
        server.start();
        answer(204);
        monitor = std::make_unique<UrlMonitor>(http, server.url("/generate_204"), 200ms);
        monitor->setOnStatus([this](bool available) { events.push_back(available); });
    }

    // Replaces the whole route table. The route is registered for GET although the monitor sends
    // HEAD; the server answers HEAD from it too.
    void answer(int status) {
        server.clearRoutes();
        server.on("GET", "/generate_204", LoopbackServer::respond(status));
    }

    // The count is a running total, since events is never cleared. The additional frames give a
    // surplus event time to arrive before the caller compares.
    void waitForEvents(std::size_t count) {
        EXPECT_TRUE(nettest::pumpUntil(http, [&] { return events.size() >= count; }));
        nettest::pumpFrames(http);
    }

    void waitUntilIdle() {
        EXPECT_TRUE(nettest::pumpUntil(http, [&] { return !monitor->checking(); }));
        nettest::pumpFrames(http);
    }

    LoopbackServer server;
    HttpLoader http;
    std::unique_ptr<UrlMonitor> monitor;
    std::vector<bool> events;
};

TEST_F(UrlMonitorTest, StartChecksWithHeadAndReportsTheFirstResult) {
    EXPECT_FALSE(monitor->available());
    monitor->start();
    waitForEvents(1);

    EXPECT_EQ(events, std::vector<bool>{true});
    EXPECT_TRUE(monitor->available());
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].method, "HEAD");
}

TEST_F(UrlMonitorTest, ReachabilityChangeRaisesTheEvent) {
    monitor->start();
    waitForEvents(1);

    answer(503);
    monitor->networkChanged();
    waitForEvents(2);
    answer(200);
    monitor->networkChanged();
    waitForEvents(3);

    EXPECT_EQ(events, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(monitor->available());
}

TEST_F(UrlMonitorTest, UnreachableServerOrTimeOutCountsAsUnavailable) {
    monitor->start();
    waitForEvents(1);
    // Added without clearing the 204 route, so the newer handler has to win. It never replies, and
    // the check ends as unavailable through the monitor's 200 ms limit.
    server.on("GET", "/generate_204", [](const ReceivedRequest&, Reply& reply) { reply.delay = LoopbackServer::forever; });
    monitor->networkChanged();
    waitForEvents(2);
    answer(204);
    monitor->networkChanged();
    waitForEvents(3);
    server.stop();
    monitor->networkChanged();
    waitForEvents(4);

    EXPECT_EQ(events, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(monitor->available());
}

TEST_F(UrlMonitorTest, NetworkChangeReportsEvenAnUnchangedResult) {
    monitor->start();
    waitForEvents(1);
    monitor->networkChanged();
    waitForEvents(2);

    EXPECT_EQ(events, (std::vector<bool>{true, true}));
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(UrlMonitorTest, IntervalChecksReportOnlyChanges) {
    monitor->setPollInterval(1000ms);
    monitor->start();
    waitForEvents(1);

    // Interval time comes from update, in seconds, not from the clock. 0.5 is short of the 1 s
    // interval; 0.5 + 0.6 = 1.1 passes it and starts a check.
    monitor->update(0.5);
    EXPECT_FALSE(monitor->checking());
    monitor->update(0.6);
    EXPECT_TRUE(monitor->checking());
    waitUntilIdle();
    EXPECT_EQ(events, std::vector<bool>{true});  // unchanged: no event

    answer(500);
    // One step longer than the interval is enough. With the check at start and the one above, this
    // makes three requests.
    monitor->update(1.1);
    waitForEvents(2);

    EXPECT_EQ(events, (std::vector<bool>{true, false}));
    EXPECT_EQ(server.requestCount(), 3u);
}

TEST_F(UrlMonitorTest, WithoutIntervalUpdateStartsNoCheck) {
    monitor->start();
    waitForEvents(1);
    monitor->update(3600.0);

    EXPECT_FALSE(monitor->checking());
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(UrlMonitorTest, StoppedMonitorReportsNothingAndIgnoresNetworkChanges) {
    server.on("GET", "/generate_204", [](const ReceivedRequest&, Reply& reply) { reply.delay = LoopbackServer::forever; });
    monitor->setPollInterval(1000ms);
    monitor->start();
    // The request has to reach the server before stop, so that a check in flight is cancelled and
    // a count still at 1 proves that nothing new was sent.
    ASSERT_TRUE(nettest::pumpUntil(http, [&] { return server.requestCount() == 1; }));

    monitor->stop();
    monitor->networkChanged();
    monitor->update(5.0);
    nettest::pumpFrames(http);

    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(monitor->checking());
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(http.activeCount(), 0u);
}

TEST_F(UrlMonitorTest, StatusCallbackMayStopTheMonitor) {
    monitor->setPollInterval(1000ms);
    monitor->setOnStatus([this](bool available) {
        events.push_back(available);
        monitor->stop();
    });
    monitor->start();
    waitForEvents(1);
    // Twice the interval, which would start a check if stopping inside the callback had not taken
    // hold.
    monitor->update(2.0);

    EXPECT_FALSE(monitor->running());
    EXPECT_EQ(server.requestCount(), 1u);
}

// A service may keep its monitor after the shared loader was reset (between tests).
TEST(UrlMonitorLoaderGone, StoppingOrDestroyingTheMonitorAfterItsLoaderIsHarmless) {
    // Covers both ways out: stop followed by destruction, and destruction alone. The loader is
    // never polled, so the check is still open when the loader goes.
    for (bool stopFirst : {true, false}) {
        auto loader = std::make_unique<HttpLoader>();
        auto monitor = std::make_unique<UrlMonitor>(*loader, "http://127.0.0.1:9/", 200ms);
        monitor->start();
        ASSERT_TRUE(monitor->checking());
        loader.reset();
        if (stopFirst) {
            monitor->stop();
            EXPECT_FALSE(monitor->checking());
            EXPECT_FALSE(monitor->running());
        }
        monitor.reset();
    }
}

}  // namespace
