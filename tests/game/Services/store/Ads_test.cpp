/*
 * Checks how the ad service drives the Chartboost extension, using the list of calls the extension
 * records. Showing an ad first asks whether the extension is supported, then on mobile devices
 * sets it up once with the app id and signature of the platform, and then asks for the ad. The
 * fixture's constructor fills in the settings these pairs come from.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "StoreTestKit.h"
#include "platform/runtime/Settings.h"

namespace tozzle {
namespace {

using nlohmann::json;
using platform::ChartboostExtension;

class AdsTest : public test::StoreTest {
protected:
    AdsTest() {
        // The four values differ, so passing the wrong platform's pair or swapping id and
        // signature shows in the init arguments.
        auto& ads = platform::Settings::instance().ads;
        ads.androidAppId = "5a1b2c3d4e5f60718293a4b5";
        ads.androidAppSignature = "0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c";
        ads.iosAppId = "6b2c3d4e5f60718293a4b5c6";
        ads.iosAppSignature = "1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c4b";
    }
};

TEST_F(AdsTest, TheFirstAdSetsTheServiceUpWithThePlatformsPairAndEachCallAsksForOne) {
    struct Case {
        const char* device;
        json init;  // null: no set-up
    };
    const std::vector<Case> cases = {
        {"android", json::array({"5a1b2c3d4e5f60718293a4b5", "0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c"})},
        {"kindle", json::array({"5a1b2c3d4e5f60718293a4b5", "0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c"})},
        {"ios", json::array({"6b2c3d4e5f60718293a4b5c6", "1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c4b"})},
        {"desktop", nullptr},
    };
    for (const auto& c : cases) {
        // Set-up happens once per service, so each device needs fresh services and an empty call
        // list.
        test::resetStoreServices();
        env.useDevice(c.device);
        EXPECT_TRUE(ChartboostExtension::instance()->calls().empty()) << c.device;

        ChartboostService::getInstance().showInterstitial();
        ChartboostService::getInstance().showInterstitial();
        auto ads = ChartboostExtension::instance();
        auto inits = ads->argsOf("init");
        EXPECT_EQ(ads->argsOf("showInterstitial").size(), 2u) << c.device;
        if (c.init.is_null()) {
            // The settings hold no desktop pair, so set-up is skipped there, yet both ad requests
            // still reach the extension.
            EXPECT_TRUE(inits.empty()) << c.device;
        } else {
            EXPECT_EQ(inits, std::vector<json>{c.init}) << c.device;
            // Index 0 is the isSupported query, so init at 1 comes ahead of both ads.
            EXPECT_EQ(ads->calls()[1].operation, "init") << c.device << ": set up before the ad";
        }
    }
}

TEST_F(AdsTest, WithoutTheExtensionNothingIsAsked) {
    env.useDevice("android");
    // A failed support query ends the call: neither init nor showInterstitial follows.
    ChartboostExtension::instance()->script("isSupported", platform::NativeOutcome::Failure);
    ChartboostService::getInstance().showInterstitial();
    auto calls = ChartboostExtension::instance()->calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].operation, "isSupported");
}

TEST_F(AdsTest, ASecondConstructionFails) {
    ChartboostService::getInstance();
    try {
        ChartboostService again;
        FAIL() << "constructed twice";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Singleton class, use getInstance()!");
    }
}

}  // namespace
}  // namespace tozzle
