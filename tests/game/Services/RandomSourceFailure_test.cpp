// A request that cannot be signed because the secure random source fails ends in its error
// handler, once and never inside the caller's call, so the services above it go on.
#define OPENSSL_SUPPRESS_DEPRECATED  // a stand-in random method is the way to make it fail
#include <openssl/rand.h>

#include <gtest/gtest.h>

#include "ServicesTestKit.h"

using namespace tozzle;
using testsupport::GameReply;

namespace {

// While alive, every request for secure random bytes fails as a broken source would.
class FailingRandomSource {
public:
    FailingRandomSource() : previous_(RAND_get_rand_method()) { RAND_set_rand_method(&failing_); }
    ~FailingRandomSource() { RAND_set_rand_method(previous_); }

private:
    static int fail(unsigned char*, int) { return 0; }
    static int status() { return 0; }
    const RAND_METHOD* previous_;
    RAND_METHOD failing_{nullptr, &fail, nullptr, nullptr, &fail, &status};
};

struct RandomSourceFailureTest : test::ServicesTest {
    // A first request and its challenge: from then on every request is signed with a nonce.
    void primeChallenge() {
        bool done = false;
        server.reply("GET", "config", GameReply::properties(nlohmann::json::object()));
        ServerService::getInstance().get(ServerService::GET_CONFIG, [&](const ServerReply&) { done = true; },
                                         [&] { done = true; });
        ASSERT_TRUE(pumpUntil([&] { return done; }));
        ASSERT_FALSE(HTTPDigestAuth::sharedChallenge().empty());
    }
};

TEST_F(RandomSourceFailureTest, ARequestThatCannotBeSignedEndsInItsErrorHandlerOnce) {
    for (bool challenged : {false, true}) {
        SCOPED_TRACE(challenged ? "signed at once" : "signed after the challenge");
        test::resetPlayerDataServices();
        server.reply("GET", "scores", GameReply::properties(nlohmann::json::array()));
        if (challenged) primeChallenge();
        FailingRandomSource broken;
        int results = 0, errors = 0;
        ServerService::getInstance().get(ServerService::GET_USER_SCORES, [&](const ServerReply&) { ++results; },
                                         [&] { ++errors; }, "42");
        EXPECT_EQ(errors, 0);  // not inside the call
        ASSERT_TRUE(pumpUntil([&] { return errors > 0; }));
        settle(10);
        EXPECT_EQ(results, 0);
        EXPECT_EQ(errors, 1);
    }
}

TEST_F(RandomSourceFailureTest, TheConfigurationAndTheUpdatePolicyFallBack) {
    primeChallenge();
    FailingRandomSource broken;
    EXPECT_NO_THROW(ConfigService::getInstance().sync());
    bool ready = false;
    EXPECT_NO_THROW(UpdateService::getInstance().sync([&] { ready = true; }));
    ASSERT_TRUE(pumpUntil([&] { return ready; }));
    EXPECT_EQ(ConfigService::getInstance().appUrl(), platform::Settings::instance().web.appUrl);
    EXPECT_FALSE(UpdateService::getInstance().forceUpdate());
}

}  // namespace
