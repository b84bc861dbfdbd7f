/*
 * Starts the game on a simulated device with a chosen screen and checks the stage size, the layer
 * order, the log and the reactions to turning, backgrounding and a slow graphics driver. The
 * runtime is configured before the starter is built, then start() sets up the stage and the engine
 * is stepped by hand with nextFrame or advanceTime, so time passes only as the tests say. Main and
 * several services are singletons shared by the whole test program and are reset after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "game/ActionsFlow.h"
#include "game/Common/Configs/AppConfig.h"
#include "game/Main.h"
#include "game/Map/MapManager.h"
#include "game/MobileStarter.h"
#include "game/Services/kontagent/KontagentService.h"
#include "platform/display/Engine.h"
#include "platform/display/Juggler.h"
#include "platform/display/Stage.h"
#include "platform/display/ViewMode.h"
#include "platform/display/ViewModeEvent.h"
#include "platform/runtime/DeviceProfile.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Settings.h"
#include "support/GameTestEnvironment.h"

using namespace tozzle;

namespace {

struct StarterTest : ::testing::Test {
    // Declared before the starter, so it is destroyed after it.
    test::GameTestEnvironment env;
    std::unique_ptr<MobileStarter> starter;

    // Main::create throws while a Main exists, so without these resets the next test could not
    // start the game. The starter goes first because its engine has Main as its root.
    void TearDown() override {
        starter.reset();
        Main::reset();
        MapManager::reset();
        ActionsFlow::reset();
        KontagentService::reset();
    }
    // Starts on a device persona with the given screen and runs the first frame.
    void startOn(const std::string& profile, int w, int h) {
        // The device and screen must be set before the starter is built and started, as the stage
        // is sized from them.
        env.useDevice(profile);
        platform::Runtime::instance().configure(platform::DeviceProfile::byName(profile), {w, h});
        starter = std::make_unique<MobileStarter>(nullptr);
        starter->start();
        // A frame of zero length runs the first-frame work without moving any timer forward.
        starter->engine().nextFrame(0);
    }
    platform::Stage& stage() { return starter->engine().stage(); }
};

// The longer side becomes 1024 and the other keeps the proportion: 1080 x 1024 / 1920 = 576, and
// for 960 by 640 the height is 640 x 1024 / 960 = 682.67. A square screen gets 1024 on both sides.
TEST(StageSize, LongerSideIsTheSetWidth) {
    test::GameTestEnvironment env;
    struct Case {
        double w, h, sw, sh;
    };
    for (auto c : {Case{1920, 1080, 1024, 576}, Case{1080, 1920, 576, 1024}, Case{1024, 1024, 1024, 1024},
                   Case{960, 640, 1024, 682.6666666666666}, Case{750, 1334, 575.7121439280359, 1024}}) {
        auto s = MobileStarter::stageSizeFor(c.w, c.h);
        EXPECT_NEAR(s.width, c.sw, 1e-9) << c.w << "x" << c.h;
        EXPECT_NEAR(s.height, c.sh, 1e-9) << c.w << "x" << c.h;
    }
}

TEST_F(StarterTest, StartSizesTheStageSetsTheModeAndBuildsTheLayers) {
    startOn("ios", 1080, 1920);
    EXPECT_DOUBLE_EQ(stage().stageWidth(), 576);
    EXPECT_DOUBLE_EQ(stage().stageHeight(), 1024);
    EXPECT_EQ(stage().viewMode(), platform::ViewMode::PORTRAIT);
    auto root = Main::getInstance();
    EXPECT_EQ(starter->engine().root(), root);
    // The exact count and the indexes below fix the child order, from the map at 0 to the
    // preloader layer at 6.
    ASSERT_EQ(root->numChildren(), 7);
    EXPECT_EQ(root->getChildAt(0), MapManager::getInstance());
    EXPECT_EQ(root->getChildAt(1), root->gamePlayLayer());
    EXPECT_EQ(root->getChildAt(2), root->uiLayer());
    EXPECT_EQ(root->getChildAt(3), root->popupNotificationlayer());
    EXPECT_EQ(root->getChildAt(4), root->splashLayer());
    EXPECT_EQ(root->getChildAt(5), root->popupLayer());
    EXPECT_EQ(root->getChildAt(6), root->preloaderLayer());
    EXPECT_NE(root->kontagentVemmo, nullptr);
    // Start has already created the one Main, so a second create must be refused.
    EXPECT_THROW(Main::create(), std::logic_error);
    // The whole file is compared, so any further line logged during start fails this. The level
    // stands directly before the text, with no space between.
    EXPECT_EQ(env.readStorageFile("log.txt"), "INFOStart App\nINFOApp Init\n");
}

TEST_F(StarterTest, WhatWasWrongWithTheSettingsFileGoesIntoTheLog) {
    const auto file = std::filesystem::path(::testing::TempDir()) / "broken_settings.json";
    // The JSON breaks off in the middle. The temporary stream closes at the end of this statement,
    // so the text is on disk before it is loaded.
    std::ofstream(file) << "{\"server\": {\"versionPath\": ";
    // The file is read before the game starts, so the warning has to be kept until start writes it
    // to the log.
    platform::Settings::instance() = platform::Settings::loadFile(file);
    startOn("android", 480, 800);
    const std::string log = env.readStorageFile("log.txt");
    EXPECT_NE(log.find("WARNINGSettings " + file.string() + " is not valid JSON; using defaults\n"), std::string::npos)
        << log;
    std::filesystem::remove(file);
}

// Each turn must swap the stage sides, send exactly one mode change and play a short pulse on the
// root. The second turn goes back to portrait, so both directions are covered.
TEST_F(StarterTest, DeviceTurnsPulseTheRootAndLayOutAgain) {
    startOn("ios", 1080, 1920);
    std::vector<std::string> modes;
    std::vector<double> widths;
    stage().getChildAt(0)->addEventListener(platform::ViewModeEvent::VIEWMODE_CHANGE, [&](platform::Event& e) {
        modes.push_back(platform::viewModeOf(e));
        widths.push_back(AppConfig::stageWidth());
    });
    auto root = Main::getInstance();
    struct Turn {
        platform::Orientation to;
        const char* mode;
        double width, height, pivotX, pivotY;
    };
    for (auto t : {Turn{platform::Orientation::RotatedLeft, "landscape", 1024, 576, 512, 288},
                   Turn{platform::Orientation::Default, "portrait", 576, 1024, 288, 512}}) {
        // Emptied for each turn, so the comparisons below also prove that only one event arrived.
        modes.clear();
        widths.clear();
        ASSERT_TRUE(platform::Runtime::instance().turnDevice(t.to));
        EXPECT_EQ(modes, (std::vector<std::string>{t.mode}));
        EXPECT_EQ(widths, (std::vector<double>{t.width}));  // the new size is in place first
        EXPECT_DOUBLE_EQ(stage().stageHeight(), t.height);
        // The pivot is the middle of the new stage, 1024 / 2 = 512 by 576 / 2 = 288, and the
        // position equals it. The root therefore scales around the centre without shifting.
        EXPECT_DOUBLE_EQ(root->pivotX(), t.pivotX);
        EXPECT_DOUBLE_EQ(root->pivotY(), t.pivotY);
        EXPECT_DOUBLE_EQ(root->x(), t.pivotX);
        EXPECT_DOUBLE_EQ(root->y(), t.pivotY);
        // The pulse reaches 1.125 after 0.2 seconds and is back at 1 after 0.4, so the next turn
        // starts from the normal size.
        starter->engine().advanceTime(0.2);
        EXPECT_NEAR(root->scaleX(), 1.125, 1e-9);
        starter->engine().advanceTime(0.2);
        EXPECT_NEAR(root->scaleX(), 1, 1e-9);
        EXPECT_DOUBLE_EQ(root->scaleY(), 1);
    }
}

// The refused turn returns false, and the stage keeps its 1024 width and landscape mode with no
// event sent.
TEST_F(StarterTest, AndroidRefusesTheTurnAndNothingReachesTheScreens) {
    startOn("android", 1920, 1080);
    int deliveries = 0;
    stage().getChildAt(0)->addEventListener(platform::ViewModeEvent::VIEWMODE_CHANGE, [&](platform::Event&) { ++deliveries; });
    EXPECT_FALSE(platform::Runtime::instance().turnDevice(platform::Orientation::Default));
    EXPECT_EQ(deliveries, 0);
    EXPECT_DOUBLE_EQ(stage().stageWidth(), 1024);
    EXPECT_EQ(stage().viewMode(), platform::ViewMode::LANDSCAPE);
}

// The call is due after 0.5 seconds. The frame of 0.3 in the background does not count, otherwise
// it would fire there at 0.6; it fires in the last frame, when 0.3 + 0.3 active seconds have
// passed.
TEST_F(StarterTest, BackgroundStopsTheClocksAndTheyResume) {
    startOn("ios", 1920, 1080);
    int calls = 0;
    starter->engine().juggler().delayCall([&] { ++calls; }, 0.5);
    starter->engine().nextFrame(0.3);
    platform::Runtime::instance().deactivate();
    EXPECT_FALSE(AppConfig::isAppActive());
    starter->engine().nextFrame(0.3);
    EXPECT_EQ(calls, 0);
    platform::Runtime::instance().activate();
    EXPECT_TRUE(AppConfig::isAppActive());
    starter->engine().nextFrame(0.3);
    EXPECT_EQ(calls, 1);
}

// Does the steps of startOn by hand, because the driver text has to be changed before configuring
// and the frame rate read before the first frame.
TEST_F(StarterTest, SoftwareDriverLowersTheFrameRate) {
    env.useDevice("desktop");
    // A copy, so the changed driver text does not affect the named profile.
    auto profile = platform::DeviceProfile::byName("desktop");
    profile.gpuDriverInfo = "OpenGL (Software Hw_disabled=explicit)";
    platform::Runtime::instance().configure(profile, {1024, 768});
    starter = std::make_unique<MobileStarter>(nullptr);
    starter->start();
    // Start alone leaves the rate at 60; the drop to 30 comes with the first frame.
    EXPECT_DOUBLE_EQ(starter->engine().frameRate(), 60);
    starter->engine().nextFrame(0);
    EXPECT_DOUBLE_EQ(starter->engine().frameRate(), 30);
}

}  // namespace
