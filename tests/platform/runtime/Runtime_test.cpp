/*
 * Drives the process-wide Runtime through its public calls and checks what listeners hear, what
 * the calls return and what state is left. Tests register lambdas that write to local counters or
 * strings, trigger an event and then compare. A listener can cancel the back key and
 * orientation-changing events, and the triggering call returns whether the default action went
 * ahead. The remaining tests cover guarded exceptions, configuration, recorded links and the
 * application descriptor.
 */
#include "platform/runtime/Runtime.h"

#include "platform/runtime/PlatformTestHelpers.h"
#include "platform/runtime/Settings.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <string>

using platform::BackKeyEvent;
using platform::DeviceProfile;
using platform::Orientation;
using platform::OrientationEvent;
using platform::PlatformLog;
using platform::Runtime;
using platform::ScreenSize;
using platform::Settings;
using platform::UncaughtErrorEvent;
using platform::test::LogCapture;

namespace {

class RuntimeTest : public ::testing::Test {
protected:
    // Listeners capture locals of the test body by reference, so the reset on both sides keeps one
    // test's lambdas from being called in the next.
    void SetUp() override { Runtime::reset(); }
    void TearDown() override { Runtime::reset(); }
    // Bound when the fixture is constructed, before SetUp runs, so reset() has to keep this same
    // instance valid.
    Runtime& runtime = Runtime::instance();
};

TEST_F(RuntimeTest, UncancelledBackKeyLeavesTheApplication) {
    int heard = 0;
    runtime.onBackKey([&](BackKeyEvent&) { ++heard; });
    EXPECT_TRUE(runtime.backKeyPressed());
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(runtime.exitRequested());
}

TEST_F(RuntimeTest, CancelledBackKeyDoesNotQuit) {
    int later = 0;
    runtime.onBackKey([](BackKeyEvent& e) { e.preventDefault(); });
    runtime.onBackKey([&](BackKeyEvent& e) {
        ++later;
        // Cancelling does not end the dispatch: later listeners still run and can see that the
        // default was prevented.
        EXPECT_TRUE(e.isDefaultPrevented());
    });
    EXPECT_FALSE(runtime.backKeyPressed());
    EXPECT_EQ(later, 1);
    EXPECT_FALSE(runtime.exitRequested());
}

TEST_F(RuntimeTest, ListenersRunByPriorityAndARemovedOneIsNotCalled) {
    std::string order;
    // Declared before the listener that captures it by reference; its value is filled in below,
    // before the back key is pressed.
    Runtime::ListenerId removedLater{};
    runtime.onBackKey([&](BackKeyEvent&) { order += "low "; }, -1);
    runtime.onBackKey([&](BackKeyEvent&) {
        order += "first ";
        // Removes a listener while the dispatch is under way. The removed one has not had its turn
        // yet and must be skipped, although it was registered when the key was pressed.
        runtime.removeListener(removedLater);
    }, 10);
    removedLater = runtime.onBackKey([&](BackKeyEvent&) { order += "removed "; });
    const auto cancelling = runtime.onBackKey([](BackKeyEvent& e) { e.preventDefault(); });
    runtime.backKeyPressed();
    // Priority 10 runs before priority -1 even though -1 was registered first.
    EXPECT_EQ(order, "first low ");
    EXPECT_FALSE(runtime.exitRequested());

    EXPECT_TRUE(runtime.removeListener(cancelling));
    // An id works once; removing it again reports false. With the cancelling listener gone, the
    // next press goes through.
    EXPECT_FALSE(runtime.removeListener(cancelling));
    EXPECT_TRUE(runtime.backKeyPressed());
}

TEST_F(RuntimeTest, ActivationListenersHearChangesOnly) {
    std::string seen;
    runtime.onActivate([&] { seen += 'A'; });
    runtime.onDeactivate([&] { seen += 'D'; });
    EXPECT_TRUE(runtime.isActive());
    // The runtime starts out active, so this call changes nothing and is not announced. Of the
    // four calls, only the first deactivate and the last activate are real changes, which gives
    // "DA".
    runtime.activate();
    runtime.deactivate();
    EXPECT_FALSE(runtime.isActive());
    runtime.deactivate();
    runtime.activate();
    EXPECT_EQ(seen, "DA");
    EXPECT_TRUE(runtime.isActive());
}

TEST_F(RuntimeTest, AQuarterTurnSwapsTheScreenBetweenTheTwoEvents) {
    runtime.configure(*DeviceProfile::find("ios"), ScreenSize{640, 960});
    std::string seen;
    // Reads the size at the moment it is called, so the recorded text shows whether the sides had
    // been swapped when each event arrived.
    auto screen = [&] {
        return std::to_string(runtime.screenSize().width) + "x" + std::to_string(runtime.screenSize().height);
    };
    runtime.onOrientationChanging([&](OrientationEvent& e) {
        seen += std::string(platform::orientationName(e.beforeOrientation())) + ">" +
                std::string(platform::orientationName(e.afterOrientation())) + " " + screen() + ", ";
    });
    runtime.onOrientationChange([&](const OrientationEvent&) { seen += "changed " + screen() + "; "; });
    EXPECT_TRUE(runtime.rotateDevice());
    // The first event still sees 640x960 and the second sees 960x640, so the swap happens after
    // the turn can no longer be refused and before it is announced.
    EXPECT_EQ(seen, "default>rotatedRight 640x960, changed 960x640; ");
    EXPECT_EQ(runtime.orientation(), Orientation::RotatedRight);

    seen.clear();
    EXPECT_TRUE(runtime.turnDevice(Orientation::RotatedLeft));  // a half turn keeps the sides
    EXPECT_EQ(seen, "rotatedRight>rotatedLeft 960x640, changed 960x640; ");
    // Turning to the orientation already held is no turn and returns false.
    EXPECT_FALSE(runtime.turnDevice(Orientation::RotatedLeft));
    EXPECT_TRUE(runtime.rotateDevice());
    // From rotatedLeft, rotateDevice goes back to the default orientation, and this quarter turn
    // restores 640x960.
    EXPECT_EQ(runtime.orientation(), Orientation::Default);
    EXPECT_EQ(runtime.screenSize(), (ScreenSize{640, 960}));
}

TEST_F(RuntimeTest, ARefusedTurnChangesNothing) {
    runtime.configure(*DeviceProfile::find("android"), ScreenSize{480, 800});
    int changes = 0;
    runtime.onOrientationChanging([](OrientationEvent& e) { e.preventDefault(); });
    runtime.onOrientationChange([&](const OrientationEvent&) { ++changes; });
    // The refusal comes from the changing event, so neither the orientation nor the size has been
    // touched yet and the change event is not sent.
    EXPECT_FALSE(runtime.rotateDevice());
    EXPECT_EQ(runtime.orientation(), Orientation::Default);
    EXPECT_EQ(runtime.screenSize(), (ScreenSize{480, 800}));
    EXPECT_EQ(changes, 0);
}

TEST_F(RuntimeTest, GuardTurnsAnEscapingExceptionIntoAnUncaughtError) {
    std::string message;
    runtime.onUncaughtError([&](const UncaughtErrorEvent& e) { message = e.message(); });
    EXPECT_TRUE(runtime.guard([] {}));
    EXPECT_EQ(message, "");
    EXPECT_FALSE(runtime.guard([] { throw std::runtime_error("board exploded"); }));
    EXPECT_EQ(message, "board exploded");
    // A thrown value that is not a std::exception carries no what() text, so a fixed message
    // stands in for it.
    EXPECT_FALSE(runtime.guard([] { throw 42; }));
    EXPECT_EQ(message, "unknown exception");
}

TEST_F(RuntimeTest, UncaughtErrorWithoutListenerIsLogged) {
    LogCapture log;
    EXPECT_FALSE(runtime.guard([] { throw std::logic_error("nobody listens"); }));
    ASSERT_EQ(log.count(PlatformLog::Level::Error), 1);
    EXPECT_NE(log.all().find("nobody listens"), std::string::npos);
}

TEST_F(RuntimeTest, ConfigureTakesTheProfileAndWindowFromTheSettings) {
    Settings settings;
    settings.device.profile = "kindle";
    settings.window.height = 700;
    runtime.configure(settings);
    EXPECT_EQ(runtime.deviceProfile().name, "kindle");
    // Only the height is set above; the width of 600 goes with the kindle profile.
    EXPECT_EQ(runtime.screenSize(), (ScreenSize{600, 700}));
}

TEST_F(RuntimeTest, LinksAreRecordedAndOnlyPlainHttpLinksMayBeLaunched) {
    runtime.openLink("market://details?id=com.tozzlemoor.game");
    ASSERT_EQ(runtime.openedLinks().size(), 1u);
    // The link is recorded as given even though isLaunchableUrl rejects its scheme: recording and
    // launching are separate decisions.
    EXPECT_EQ(runtime.openedLinks()[0], "market://details?id=com.tozzlemoor.game");

    struct Case {
        const char* url;
        bool launchable;
    };
    const Case cases[] = {
        {"https://example.org/game?id=1&x=2", true},
        {"HTTP://example.org/", true},
        {"market://details?id=x", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://example.org/ --help", false},
        {"https://example.org/\n--x", false},
        {"-https://example.org/", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Runtime::isLaunchableUrl(c.url), c.launchable) << c.url;
}

TEST_F(RuntimeTest, DescriptorGivesTheApplicationIdAndAThreePartVersion) {
    EXPECT_FALSE(Runtime::applicationId().empty());
    // regex_match has to cover the whole string, so a suffix such as "1.2.3-beta" or a fourth part
    // would fail.
    EXPECT_TRUE(std::regex_match(Runtime::applicationVersion(), std::regex(R"(\d+\.\d+\.\d+)")))
        << Runtime::applicationVersion();
}

}  // namespace
