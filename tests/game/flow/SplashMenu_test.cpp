// The splash menu on the started application: its buttons, the login state and the layout.
#include "FlowTestKit.h"

#include "game/Common/Popups/PopupsManager.h"
#include "game/Services/facebook/IFacebook.h"
#include "game/Ui/map/SplashMenu.h"
#include "platform/display/ViewMode.h"

#include <optional>

namespace tozzle::test {
namespace {

class SplashMenuTest : public FlowTest {
protected:
    // Asks the flow again on each call, so a test that waits for a login sees the menu the flow
    // holds then, even if it is another object.
    std::shared_ptr<SplashMenu> menu() { return ActionsFlow::getInstance().splashMenu(); }
};

TEST_F(SplashMenuTest, ConnectedHidesConnectAndPlayPicksTheChain) {
    startWithServer(false);
    // A menu of the test's own, so its three callbacks record the taps instead of running the
    // application's chains.
    auto m = std::make_shared<SplashMenu>();
    std::vector<std::string> calls;
    m->onPlay = [&] { calls.push_back("play"); };
    m->onPlayGuest = [&] { calls.push_back("guest"); };
    m->onConnect = [&] { calls.push_back("connect"); };
    // The flow's menu is taken off the layer first, so that only the new one can receive the taps.
    Main::getInstance()->splashLayer()->removeChildren(0, -1, true);
    Main::getInstance()->splashLayer()->addChild(m);
    frame();

    EXPECT_FALSE(m->isConnected());
    tapOn(*m->playButton());
    tapOn(*m->connectButton());
    m->setIsConnected(true);
    EXPECT_TRUE(m->isConnected());
    EXPECT_FALSE(m->connectButton()->visible());
    double playY = m->playButton()->y();
    tapOn(*m->playButton());
    EXPECT_DOUBLE_EQ(m->playButton()->y(), playY);  // Play keeps its place
    // The same Play button gives "guest" before the connection is set and "play" after it.
    EXPECT_EQ(calls, (std::vector<std::string>{"guest", "connect", "play"}));
}

TEST_F(SplashMenuTest, LayoutFollowsTheViewMode) {
    useScreen(768, 1024);
    startWithServer(false);
    auto m = menu();
    struct Case {
        std::optional<platform::Orientation> to;  // none: as started
        double logoScale;
    };
    // The cases build on one another: the turn back to Default starts from landscape and shows
    // that the logo's scale returns from 0.7 to 1.
    for (auto c : {Case{std::nullopt, 1}, Case{platform::Orientation::RotatedLeft, 0.7}, Case{platform::Orientation::Default, 1}}) {
        if (c.to) {
            ASSERT_TRUE(platform::Runtime::instance().turnDevice(*c.to));
        }
        frame();
        double w = AppConfig::stageWidth(), h = AppConfig::stageHeight();
        // The menu sits at the stage's centre, so its children's y values are offsets from there.
        // On a stage 1024 high the menu's y is 512, the logo's is -486 and the Connect button's is
        // 435.
        EXPECT_DOUBLE_EQ(m->x(), std::trunc(w * 0.5));
        EXPECT_DOUBLE_EQ(m->y(), std::trunc(h * 0.5));
        EXPECT_DOUBLE_EQ(m->logo()->scaleX(), c.logoScale);
        EXPECT_DOUBLE_EQ(m->logo()->y(), -std::trunc(m->y() * 0.95));
        EXPECT_DOUBLE_EQ(m->connectButton()->y(), std::trunc(m->y() * 0.85));
        EXPECT_DOUBLE_EQ(m->playButton()->y(), std::trunc(m->connectButton()->y() - m->connectButton()->height() * 1.1));
        EXPECT_DOUBLE_EQ(m->background()->scaleX(), 2);
    }
}

TEST_F(SplashMenuTest, ConnectOfflineOpensTheNoConnectionNotice) {
    startWithServer(false);
    // Being offline is what sends the tap to the notice; online, the same tap starts a login.
    ASSERT_FALSE(NetMonitorService::getInstance().isOnline());
    tapOn(*menu()->connectButton());
    EXPECT_EQ(PopupsManager::openPopupCount(), 1);
    EXPECT_TRUE(ConnectFailedNotification::instance());
    // The tap ended at the notice, and no login request reached the social network.
    EXPECT_TRUE(platform::SocialNetwork::instance().argsOf("authenticate").empty());
    EXPECT_FALSE(FacebookService::getInstance().fbApi()->isLoggedIn());
}

TEST_F(SplashMenuTest, ConnectOnlineLogsInAndALogoutShowsConnectAgain) {
    startWithServer(true);
    // The tap has to wait for the monitor to report online, or it would open the no-connection
    // notice instead of logging in.
    ASSERT_TRUE(runUntil([] { return NetMonitorService::getInstance().isOnline(); }));
    tapOn(*menu()->connectButton());
    ASSERT_TRUE(runUntil([] { return FacebookService::getInstance().fbApi()->isLoggedIn(); }));
    frame();
    EXPECT_TRUE(menu()->isConnected());
    EXPECT_EQ(PopupsManager::openPopupCount(), 0);

    FacebookService::getInstance().fbApi()->logOut();
    // The menu may follow the logout some frames later, so this polls instead of checking at once.
    ASSERT_TRUE(runUntil([&] { return !menu()->isConnected(); }));
}

TEST_F(SplashMenuTest, AFailedLoginChangesNothing) {
    platform::Settings::instance().social.desktopLogin = "failure";
    startWithServer(true);
    ASSERT_TRUE(runUntil([] { return NetMonitorService::getInstance().isOnline(); }));
    auto before = menu();
    tapOn(*menu()->connectButton());
    // A failed login gives no state to wait for, so twenty frames are run to let a late change
    // show itself.
    for (int i = 0; i < 20; ++i) frame();
    // The same object as before the tap, so the flow did not build a new menu.
    EXPECT_EQ(menu(), before);
    EXPECT_FALSE(menu()->isConnected());
    EXPECT_EQ(PopupsManager::openPopupCount(), 0);
}

}  // namespace
}  // namespace tozzle::test
