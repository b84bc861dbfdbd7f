/*
 * Checks how the session analytics start up: the calls init makes on the recorded native
 * extension, their arguments, and the single stop that follows about a second later. Time moves
 * only when a test advances the harness, so the delay can be checked from both sides.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "../../Services/store/StoreTestKit.h"
#include "game/Common/Configs/AppConfig.h"
#include "platform/runtime/Settings.h"
#include "support/HeadlessHarness.h"

namespace tozzle {
namespace {

using nlohmann::json;
using platform::SessionAnalyticsExtension;

class TozzleAnalyticsTest : public test::StoreTest {
protected:
    // Set once per test. The device loop resets the services between its cases and relies on these
    // keys staying in place. All three differ, so a wrong choice shows.
    TozzleAnalyticsTest() {
        auto& keys = platform::Settings::instance().sessionAnalytics;
        keys.iosKey = "IOSKEY0000AAAA111122";
        keys.androidKey = "ANDKEY0000BBBB333344";
        keys.kindleKey = "KINDLE0000CCCC555566";
    }
    static std::vector<std::string> operations() {
        std::vector<std::string> out;
        for (const auto& call : SessionAnalyticsExtension::instance()->calls()) out.push_back(call.operation);
        return out;
    }
    // Supplies the clock for the delayed stop; the size of the stage plays no part in the checks.
    platform::test::HeadlessHarness harness{64, 48};
};

TEST_F(TozzleAnalyticsTest, HandsOverThePlatformsKeyAndTheVersionAndOpensOneSecondOfSession) {
    struct Case {
        const char* device;
        std::string androidKey;  // "" when no Android key is given
    };
    // Kindle has a key of its own but hands it over through the same setAndroidAPIKey call as
    // Android.
    const std::vector<Case> cases = {{"android", "ANDKEY0000BBBB333344"},
                                     {"kindle", "KINDLE0000CCCC555566"},
                                     {"ios", ""},
                                     {"desktop", ""}};
    for (const auto& c : cases) {
        test::resetStoreServices();
        env.useDevice(c.device);
        TozzleAnalytics::Instance().init();

        // The iOS key is handed over on every device, the Android one only where the case names
        // it. The order is compared too, with startSession last.
        std::vector<std::string> expected = {"isSupported", "setIOSAPIKey"};
        if (!c.androidKey.empty()) expected.push_back("setAndroidAPIKey");
        for (const char* op : {"setIOSCrashReportingEnabled", "setAppVersion", "startSession"}) expected.push_back(op);
        EXPECT_EQ(operations(), expected) << c.device;

        auto service = SessionAnalyticsExtension::instance();
        EXPECT_EQ(service->argsOf("setIOSAPIKey")[0], json::array({"IOSKEY0000AAAA111122"})) << c.device;
        if (!c.androidKey.empty()) {
            EXPECT_EQ(service->argsOf("setAndroidAPIKey")[0], json::array({c.androidKey})) << c.device;
        }
        EXPECT_EQ(service->argsOf("setIOSCrashReportingEnabled")[0], json::array({true})) << c.device;
        EXPECT_EQ(service->argsOf("setAppVersion")[0], json::array({AppConfig::appVersion()})) << c.device;

        // The session is still open at 0.9 s and has been stopped once by 1.1 s. The further 5 s
        // show that the stop does not repeat.
        harness.advance(0.9);
        EXPECT_TRUE(service->argsOf("stopSession").empty()) << c.device;
        harness.advance(0.2);
        EXPECT_EQ(service->argsOf("stopSession").size(), 1u) << c.device;
        harness.advance(5);
        EXPECT_EQ(service->argsOf("stopSession").size(), 1u) << c.device;
    }
}

TEST_F(TozzleAnalyticsTest, AnUnsupportedServiceIsLeftAlone) {
    env.useDevice("android");
    SessionAnalyticsExtension::instance()->script("isSupported", platform::NativeOutcome::Failure);
    TozzleAnalytics::Instance().init();
    // Long enough for the delayed stop to have shown up, had a session been started.
    harness.advance(2);
    EXPECT_EQ(operations(), std::vector<std::string>{"isSupported"});
}

TEST_F(TozzleAnalyticsTest, ASecondConstructionFails) {
    // Creates the one instance, so the direct construction below is the second and must throw.
    TozzleAnalytics::Instance();
    try {
        TozzleAnalytics again;
        FAIL() << "constructed twice";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Singletone class!!!");
    }
}

}  // namespace
}  // namespace tozzle
