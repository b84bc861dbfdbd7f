/*
 * Drives ConfigService against a test server, checking both the values it hands out and the record
 * kept through StorageService. A reply is queued before sync() asks for it, and restart() comes
 * before the final checks so that the values must come from storage, not from memory.
 */
#include <gtest/gtest.h>

#include "ServicesTestKit.h"
#include "platform/runtime/Settings.h"
#include "platform/storage/StorageRecord.h"

using namespace tozzle;
using nlohmann::json;
using testsupport::GameReply;

namespace {

struct ConfigServiceTest : test::ServicesTest {
    // Syncs once and waits until the server has answered the game's (resent) request.
    void syncWith(GameReply reply) {
        server.replyOnce("GET", "config", std::move(reply));
        // Counted before the sync, so a request left from an earlier syncWith() in the same test
        // cannot end the wait.
        const auto before = server.requests("GET", "config").size();
        ConfigService::getInstance().sync();
        // An idle loader alone proves nothing, as it may also be idle before the request goes out;
        // the grown count rules that out.
        ASSERT_TRUE(pumpUntil([&] { return platform::HttpLoader::shared().activeCount() == 0 &&
                                           server.requests("GET", "config").size() > before; }));
        settle(5);
    }
    json stored() { return StorageService::getInstance().getConfig()->data(); }
};

TEST_F(ConfigServiceTest, WithoutNetworkTheDefaultsHold) {
    server.stop();
    ConfigService::getInstance().sync();
    settle();
    EXPECT_EQ(ConfigService::getInstance().appUrl(), platform::Settings::instance().web.appUrl);
    EXPECT_EQ(ConfigService::getInstance().appFbName(), platform::Settings::instance().web.appFbName);
    // The defaults are handed out without being written to the record.
    EXPECT_TRUE(stored().empty());
}

TEST_F(ConfigServiceTest, TheConfigurationIsStoredAndReadBackAfterARestart) {
    // The server's facebookAppNamespace is stored under the name appFbName, and the unknown key is
    // dropped.
    syncWith(GameReply::properties(
        {{"cdnUrl", "http://cdn/"}, {"appUrl", "http://web/"}, {"facebookAppNamespace", "tozzle_ns"}, {"other", 1}}));
    const auto sent = server.requests("GET", "config");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().auth("username"), "guest");
    EXPECT_EQ(sent.back().http.query, "format=json");
    restart();
    EXPECT_EQ(stored(), json({{"cdnUrl", "http://cdn/"}, {"appUrl", "http://web/"}, {"appFbName", "tozzle_ns"}}));
    EXPECT_EQ(ConfigService::getInstance().appUrl(), "http://web/");
    EXPECT_EQ(ConfigService::getInstance().appFbName(), "tozzle_ns");
}

TEST_F(ConfigServiceTest, APartialReplyKeepsTheRestAndABadOneChangesNothing) {
    syncWith(GameReply::properties({{"appUrl", "http://first/"}, {"facebookAppNamespace", "first_ns"}}));
    // Keys are merged one by one: the missing namespace leaves the stored one alone.
    syncWith(GameReply::properties({{"appUrl", "http://second/"}}));
    EXPECT_EQ(ConfigService::getInstance().appUrl(), "http://second/");
    EXPECT_EQ(ConfigService::getInstance().appFbName(), "first_ns");

    syncWith(GameReply::json({{"appUrl", "http://nope/"}}));  // no properties
    syncWith(GameReply::status(500));
    // Shows that the two bad replies left the stored record untouched as well.
    restart();
    EXPECT_EQ(ConfigService::getInstance().appUrl(), "http://second/");
    EXPECT_EQ(ConfigService::getInstance().appFbName(), "first_ns");
}

}  // namespace
