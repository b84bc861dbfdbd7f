#include <gtest/gtest.h>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Configs/ResourceSize.h"
#include "platform/controls/TextRenderer.h"
#include "support/GameTestEnvironment.h"

using namespace tozzle;

namespace {

TEST(ResourceSize, ScaleFactorMultiplierCutsTowardZero) {
    struct Case {
        double n;
        int expected;
    };
    for (auto c : {Case{100, 50}, Case{15, 7}, Case{-15, -7}, Case{1, 0}, Case{3, 1}, Case{1400, 700}})
        EXPECT_EQ(ResourceSize::SD.scaleFactorMultiplier(c.n), c.expected) << c.n;
    EXPECT_EQ(ResourceSize::HD.scaleFactorMultiplier(15), 15);
    EXPECT_EQ(ResourceSize::SD.raport() * 768, 1024.0);
}

TEST(AppConfig, VersionCodePadsTheMinorParts) {
    struct Case {
        const char* version;
        const char* code;
    };
    for (auto c : {Case{"1.2.3", "1002003"}, Case{"2.10.15", "2010015"}, Case{"1.0.0", "1000000"},
                   Case{"3.100.2000", "31002000"}, Case{"1.2.3.4", "1002003"}, Case{"4", "4000000"}})
        EXPECT_EQ(AppConfig::versionCode(c.version), c.code) << c.version;
}

TEST(AppConfig, PlatformDetectionPerDevice) {
    struct Case {
        const char* profile;
        bool ios, android, kindle;
        const char* platform;
    };
    for (auto c : {Case{"desktop", false, false, false, "kindle"}, Case{"ios", true, false, false, "ios"},
                   Case{"android", false, true, false, "android"}, Case{"kindle", false, false, true, "kindle"}}) {
        test::GameTestEnvironment env(c.profile);
        EXPECT_EQ(AppConfig::isIOS(), c.ios) << c.profile;
        EXPECT_EQ(AppConfig::isAndroid(), c.android) << c.profile;
        EXPECT_EQ(AppConfig::isKindle(), c.kindle) << c.profile;
        EXPECT_EQ(AppConfig::PLATFORM(), c.platform) << c.profile;
    }
}

TEST(AppConfig, StoreLinkFollowsThePlatform) {
    test::GameTestEnvironment env("kindle");
    EXPECT_EQ(AppConfig::STORE_URL(), "");
    env.useDevice("android");
    EXPECT_EQ(AppConfig::STORE_URL(), "market://details?id=com.tozzlemoor.game");
}

TEST(AppConfig, ServerSettingsAndDefaults) {
    test::GameTestEnvironment env;
    EXPECT_EQ(AppConfig::restHost(), "https://localhost/");
    EXPECT_EQ(AppConfig::restVersion(), "v0.3/");
    EXPECT_EQ(AppConfig::restXMLSocket(), "xmlsocket://localhost:843");
    EXPECT_EQ(AppConfig::restCrossDomain(), "https://localhost/crossdomain.xml");
    EXPECT_EQ(&AppConfig::resourceSize(), &ResourceSize::SD);
    EXPECT_TRUE(AppConfig::isAppActive());
    EXPECT_EQ(AppConfig::currentPlace(), 0);
    EXPECT_EQ(AppConfig::appVersion(), "1000000");
}

TEST(AppConfig, FirstUseSetsTheKitsDefaultTextRenderer) {
    test::GameTestEnvironment env;
    platform::TextRenderer::setDefaultFactory({});
    AppConfig::reset();
    AppConfig::isAppActive();
    auto renderer = platform::TextRenderer::createDefault();
    EXPECT_EQ(renderer->textFormat().fontName, "tozzle_font");
    EXPECT_DOUBLE_EQ(renderer->textFormat().size, 16);
    EXPECT_EQ(renderer->smoothing(), platform::TextureSmoothing::Bilinear);
}

}  // namespace
