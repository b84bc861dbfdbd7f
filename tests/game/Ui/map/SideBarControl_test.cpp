// The side bar of the started application: its buttons by scene and login, their actions,
// the switches kept over a restart, the slide rules, the exit confirmation and a turn.
#include "MapSceneKit.h"

#include "game/Common/Popups/PopupsManager.h"
#include "game/Ui/map/ExitConfirm.h"
#include "platform/display/Juggler.h"
#include "platform/runtime/Orientation.h"

namespace tozzle::test {
namespace {

// Drives the bar by taps on its own tabs and buttons. Labels are compared with the Locale text of
// a key, not with fixed wording, so a changed translation does not break these tests.
class SideBarTest : public MapSceneTest {
protected:
    // A tap on the tab, then the frames of the slide.
    void toggle() {
        // isOpen() chooses the tab, so the bar must be at rest here: tabOff opens a closed bar and
        // tabOn closes an open one.
        tapOn(bar().isOpen() ? *bar().tabOn() : *bar().tabOff());
        slide();
    }
    // One step of the full SLIDE_TIME ends a slide however far it has already run, as the tap
    // before it takes two frames of its own. No real time is waited for.
    void slide() {
        starter->engine().advanceTime(SideBarControl::SLIDE_TIME);
        frame();
    }
    std::string upper() { return bar().connectButton()->text(); }
    std::string lower() { return bar().backButton()->text(); }
    static std::string text(const char* key) { return Locale::getText(key); }
    static bool loggedIn() { return FacebookService::getInstance().fbApi()->isLoggedIn(); }
};

TEST_F(SideBarTest, ButtonsFollowTheSceneAndTheLogin) {
    startOnline();
    struct Case {
        const char* scene;
        const char* upper;
        const char* lower;
    };
    // Opens the bar, reads it and closes it again, so each case starts from a closed bar. A failed
    // ASSERT leaves only this lambda; the cases after it still run.
    auto check = [&](const Case& c) {
        toggle();
        ASSERT_TRUE(bar().isOpen()) << c.scene;
        EXPECT_EQ(bar().x(), bar().openWidth()) << c.scene;
        EXPECT_EQ(upper(), text(c.upper)) << c.scene;
        EXPECT_EQ(lower(), text(c.lower)) << c.scene;
        EXPECT_TRUE(bar().connectButton()->visible() && bar().backButton()->visible() && bar()._btnSound->visible());
        toggle();
        EXPECT_FALSE(bar().isOpen()) << c.scene;
        EXPECT_EQ(bar().x(), 0) << c.scene;
    };
    check({"splash, guest", "sideBar/but_menu", "sideBar/but_connect"});
    // The login is made through the API here, not through the lower button, whose tap the next
    // test covers. Its answer arrives over later frames, hence runUntil.
    FacebookService::getInstance().fbApi()->init();
    ASSERT_TRUE(runUntil([] { return loggedIn(); }));
    check({"splash, logged in", "sideBar/but_menu", "sideBar/but_disconnect"});
    enterMap();
    EXPECT_EQ(bar().tabOff()->upState(), texture("pop/side_bar/btn_setting1_off"));  // the scene's pictures
    check({"map", "sideBar/but_menu", "sideBar/but_back_map"});
    // A level's scene number (the level road builds the board).
    AppConfig::setCurrentPlace(2);
    // The labels follow the place number: with 2 set, the upper button quits and the lower one
    // returns to the game, though this test builds no board.
    check({"level", "sideBar/but_quit", "sideBar/but_back_game"});
}

TEST_F(SideBarTest, OnTheSplashTheLowerButtonConnectsAndDisconnects) {
    startOnline();
    toggle();
    tapOn(*bar().backButton());  // Connect
    ASSERT_TRUE(runUntil([] { return loggedIn(); }));
    // runUntil stops as soon as the API reports the login; one more frame gives the news time to
    // reach the splash menu.
    frame();
    EXPECT_TRUE(flow().splashMenu()->isConnected());  // the splash heard the login
    slide();
    EXPECT_FALSE(bar().isOpen());
    toggle();
    tapOn(*bar().backButton());  // Disconnect
    EXPECT_FALSE(loggedIn());
    // The API is logged out right after the tap, but the splash menu may learn of it some frames
    // later.
    ASSERT_TRUE(runUntil([&] { return !flow().splashMenu()->isConnected(); }));
    slide();
    EXPECT_FALSE(bar().isOpen());
}

TEST_F(SideBarTest, OfflineConnectShowsTheNoticeAndDisconnectStillLogsOut) {
    // The game server is stopped and the network check points at an address where nothing listens,
    // so isOnline() turns false.
    startWithServer(false);
    ASSERT_FALSE(NetMonitorService::getInstance().isOnline());
    toggle();
    tapOn(*bar().backButton());  // Connect
    EXPECT_EQ(PopupsManager::openPopupCount(), 1);
    EXPECT_TRUE(ConnectFailedNotification::instance());
    // No call reached the native login: the notice came up instead of an attempt.
    EXPECT_TRUE(platform::SocialNetwork::instance().argsOf("authenticate").empty());
    slide();
    EXPECT_FALSE(bar().isOpen());
    // Clears the notice, so that the count of 0 at the end shows that disconnecting opened none of
    // its own.
    PopupsManager::killPopup();

    FacebookService::getInstance().fbApi()->init();
    ASSERT_TRUE(runUntil([] { return loggedIn(); }));
    toggle();
    EXPECT_EQ(lower(), text("sideBar/but_disconnect"));
    tapOn(*bar().backButton());
    EXPECT_FALSE(loggedIn());
    EXPECT_EQ(PopupsManager::openPopupCount(), 0);
}

TEST_F(SideBarTest, OnTheMapMainMenuLeadsToTheSplashAndBackToMapOnlyCloses) {
    startOnline();
    enterMap();
    toggle();
    tapOn(*bar().backButton());
    slide();
    EXPECT_FALSE(bar().isOpen());
    // Place numbers as used in these tests: 0 is the splash, 1 the map and 2 a level. Back to map
    // leaves the 1 as it is.
    EXPECT_EQ(AppConfig::currentPlace(), 1);
    toggle();
    tapOn(*bar().connectButton());
    // The splash menu can exist while a loading screen still covers it, so both conditions are
    // awaited.
    ASSERT_TRUE(runUntil([&] { return splashUp() && !loadingScreenUp(); }));
    EXPECT_EQ(AppConfig::currentPlace(), 0);
}

TEST_F(SideBarTest, TheSwitchesShowTheirStateAndSurviveARestart) {
    startOnline();
    toggle();
    tapOn(*bar()._btnSound);
    tapOn(*bar()._btnMusic);
    EXPECT_FALSE(SoundService::getInstance().soundOn());
    EXPECT_FALSE(SoundService::getInstance().musicOn());
    EXPECT_EQ(bar()._btnSound->upState(), texture("pop/side_bar/sound_button_off"));
    EXPECT_EQ(bar()._btnMusic->upState(), texture("pop/side_bar/music_button_off"));

    // The application goes first and the singletons after it, the same order as in the fixture's
    // destructor. resetFlow() also resets SoundService, so the state seen after start() has to
    // come from storage.
    starter.reset();
    resetFlow();
    env.restart();
    start();
    ASSERT_TRUE(runUntil([&] { return splashUp(); }));
    EXPECT_FALSE(SoundService::getInstance().soundOn());
    // Read before the bar is opened: the restored state must already be on the button, not just
    // appear after a tap.
    EXPECT_EQ(bar()._btnSound->upState(), texture("pop/side_bar/sound_button_off"));
    toggle();
    tapOn(*bar()._btnSound);
    EXPECT_TRUE(SoundService::getInstance().soundOn());
    EXPECT_EQ(bar()._btnSound->upState(), texture("pop/side_bar/sound_button_on"));
}

TEST_F(SideBarTest, ATapWhileSlidingNeitherReversesNorRestartsAndOnePanelBackgroundStands) {
    startOnline();
    tapOn(*bar().tabOff());
    // The 0.2 s and the frames of the next tap must together stay below SLIDE_TIME; otherwise that
    // tap would meet a bar at rest and close it.
    starter->engine().advanceTime(0.2);
    tapOn(*bar().tabOn());  // sliding open: only the shadow hides
    EXPECT_FALSE(bar().shadow()->visible());
    slide();
    EXPECT_TRUE(bar().isOpen());
    EXPECT_EQ(bar().x(), bar().openWidth());

    tapOn(*bar().tabOn());
    starter->engine().advanceTime(0.2);
    tapOn(*bar().tabOff());  // sliding closed: nothing
    slide();
    EXPECT_FALSE(bar().isOpen());
    EXPECT_EQ(bar().x(), 0);

    auto backgrounds = [&] {
        int n = 0;
        for (int i = 0; i < bar().numChildren(); ++i) {
            auto* image = dynamic_cast<platform::Image*>(bar().getChildAt(i).get());
            // The null test is needed because a child that is not an Image casts to null and would
            // otherwise equal a missing background.
            n += image && image == bar().contaynerBg().get();
        }
        return n;
    };
    // Three rounds, so that something left behind by one opening or closing would show up in the
    // next.
    for (int i = 0; i < 3; ++i) {
        toggle();
        EXPECT_EQ(backgrounds(), 1);
        // The dim layer is a sibling of the bar, not its child, so closing must take it off the
        // parent separately.
        EXPECT_EQ(bar().dimLayer()->parent(), bar().parent());
        EXPECT_NEAR(bar().dimLayer()->alpha(), SideBarControl::DIM_ALPHA, 1e-9);
        toggle();
        EXPECT_EQ(bar().contaynerBg(), nullptr);
        EXPECT_EQ(bar().dimLayer()->parent(), nullptr);
    }
}

TEST_F(SideBarTest, TheExitConfirmationOpensOnceGoesWithItsButtonsAndWithATurn) {
    useScreen(768, 1024);  // portrait; the turn makes it landscape
    startOnline();
    enterMap();
    AppConfig::setCurrentPlace(2);  // a level's scene number (the level road builds the board)
    // Asked for while the bar is closed, the confirmation opens the bar as well.
    bar().openExitConfirmation();
    slide();
    ASSERT_TRUE(bar().exitConfirm());
    // Holding the pointer keeps the object alive after the bar drops it, so its identity and its
    // disposal can be checked later.
    auto first = bar().exitConfirm();
    EXPECT_TRUE(bar().isOpen());
    EXPECT_FALSE(bar().centerContayner->visible() || bar()._btnSound->visible() || bar()._btnMusic->visible());
    // A second request while the confirmation stands must keep the same object, not build another.
    bar().openExitConfirmation();
    EXPECT_EQ(bar().exitConfirm(), first);

    tapOn(*first->cancelButton());
    EXPECT_EQ(bar().exitConfirm(), nullptr);
    EXPECT_TRUE(first->isDisposed());
    EXPECT_TRUE(bar().centerContayner->visible());
    slide();
    EXPECT_FALSE(bar().isOpen());

    // The upper button shows it in the open bar; Exit ends the level and closes the bar.
    toggle();
    // In a level the upper button is the quit button, which asks first instead of leaving at once.
    tapOn(*bar().connectButton());
    ASSERT_TRUE(bar().exitConfirm());
    auto second = bar().exitConfirm();
    tapOn(*second->exitButton());
    EXPECT_EQ(bar().exitConfirm(), nullptr);
    EXPECT_TRUE(second->isDisposed());
    slide();
    EXPECT_FALSE(bar().isOpen());

    // A turn of the device closes the bar and takes the confirmation away; the back key's
    // request shows it again.
    bar().openExitConfirmation();
    slide();
    ASSERT_TRUE(platform::Runtime::instance().turnDevice(platform::Orientation::RotatedLeft));
    // One frame and no slide(): after a turn the bar must be closed at x 0 at once, without an
    // animation.
    frame();
    EXPECT_EQ(bar().exitConfirm(), nullptr);
    EXPECT_FALSE(bar().isOpen());
    EXPECT_EQ(bar().x(), 0);
    EXPECT_EQ(bar().dimLayer()->parent(), nullptr);
    bar().openExitConfirmation();
    // Checked without a slide, so the confirmation must exist as soon as it is asked for.
    EXPECT_TRUE(bar().exitConfirm());
}

TEST_F(SideBarTest, TheBarsTweensEndWithItWhenTheSceneChangesMidSlide) {
    startOnline();
    enterMap();
    auto old = flow()._sideBarPanel;
    // Both pointers are held here, because the bar and its dim layer are still examined after
    // their removal.
    auto dim = old->dimLayer();
    tapOn(*old->tabOff());
    auto& juggler = starter->engine().juggler();
    // Without tweens running at this point, the checks after the removal would prove nothing.
    ASSERT_TRUE(juggler.containsTweens(old));
    ASSERT_TRUE(juggler.containsTweens(dim));
    // The splash replaces the bar mid-slide, the way it does on the way back from the map.
    old->removeFromParent(true);
    EXPECT_FALSE(juggler.containsTweens(old));
    EXPECT_FALSE(juggler.containsTweens(dim));
    EXPECT_FALSE(juggler.containsTweens(old->tabOn()));
    EXPECT_TRUE(dim->isDisposed());
    EXPECT_EQ(dim->parent(), nullptr);
    // A full SLIDE_TIME would carry the bar to openWidth() if a tween had survived.
    slide();
    EXPECT_LT(old->x(), old->openWidth());  // nothing moved it on
}

}  // namespace
}  // namespace tozzle::test
