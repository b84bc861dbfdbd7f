// The device's back key through the scene flow.
#include "FlowTestKit.h"

#include "game/Common/Preloader/LogoPreloader.h"
#include "game/Common/Popups/PopupsManager.h"
#include "game/Map/MapManager.h"

namespace tozzle::test {
namespace {

class BackKeyTest : public FlowTest {
protected:
    void SetUp() override { startWithServer(false); }
    // True lets the platform's default action happen; false means the application has cancelled
    // the key.
    static bool backKey() { return platform::Runtime::instance().backKeyPressed(); }
};

TEST_F(BackKeyTest, OnTheSplashThePlatformDefaultHappens) { EXPECT_TRUE(backKey()); }

TEST_F(BackKeyTest, WithTheNoticeOpenOnlyTheNoticeClosesAndTheKeyIsCancelled) {
    ConnectFailedNotification::show();
    frame();
    EXPECT_FALSE(backKey());
    EXPECT_EQ(PopupsManager::openPopupCount(), 0);
    EXPECT_TRUE(splashUp());
    // With the notice gone, a second press finds nothing to close and falls through to the
    // platform.
    EXPECT_TRUE(backKey());
}

TEST_F(BackKeyTest, WhileTheStageTakesNoTouchesNothingHappens) {
    ConnectFailedNotification::show();
    frame();
    starter->engine().stage().setTouchable(false);
    // The key is still cancelled, yet the notice stays: a blocked stage swallows the key without
    // acting on it.
    EXPECT_FALSE(backKey());
    EXPECT_EQ(PopupsManager::openPopupCount(), 1);
    starter->engine().stage().setTouchable(true);
}

TEST_F(BackKeyTest, WhileALoadingScreenIsUpTheKeyIsCancelled) {
    auto& flow = ActionsFlow::getInstance();
    flow.backToSplash();
    ASSERT_TRUE(std::dynamic_pointer_cast<LogoPreloader>(flow.logoPreloader()));
    EXPECT_FALSE(backKey());
    ConnectFailedNotification::show();
    EXPECT_FALSE(backKey());
    EXPECT_EQ(PopupsManager::openPopupCount(), 1);  // nothing closed under the screen
    // Removed so that the last press meets a bare splash; an open notice would cancel the key
    // again.
    ConnectFailedNotification::hide();
    ASSERT_TRUE(runUntil([&] { return !loadingScreenUp(); }));
    EXPECT_TRUE(splashUp());
    EXPECT_TRUE(backKey());
}

TEST_F(BackKeyTest, BackToSplashRebuildsTheSplashAndEmptiesTheUiLayer) {
    auto& flow = ActionsFlow::getInstance();
    // Holding the old menu and bar keeps them alive for the disposal checks. It also means the new
    // menu cannot reuse the old address, which would confuse the comparison.
    auto oldMenu = flow.splashMenu();
    auto oldBar = flow._sideBarPanel;
    // A plain sprite stands for whatever a scene left in the UI layer. backToSplash() must clear
    // it at once, before another frame runs.
    Main::getInstance()->uiLayer()->addChild(std::make_shared<platform::Sprite>());
    // Starting the application has already built a splash, so the later count is compared with
    // this one.
    int endsBefore = 0;
    for (const auto& e : analyticsEvents()) endsBefore += e.first == "FlashLoadEnd";
    flow.backToSplash();
    EXPECT_EQ(Main::getInstance()->uiLayer()->numChildren(), 0);
    ASSERT_TRUE(runUntil([&] { return !loadingScreenUp(); }));
    EXPECT_NE(flow.splashMenu(), oldMenu);
    EXPECT_TRUE(oldMenu->isDisposed());
    EXPECT_TRUE(oldBar->isDisposed());
    // Parts of the old splash left in the layer would raise this above two.
    EXPECT_EQ(Main::getInstance()->splashLayer()->numChildren(), 2);
    int ends = 0, starts = 0;
    for (const auto& e : analyticsEvents()) {
        ends += e.first == "FlashLoadEnd";
        starts += e.first == "FlashLoadStart";
    }
    EXPECT_EQ(ends, endsBefore + 1);  // each time the splash is built
    EXPECT_EQ(starts, 1);             // once per run
}

TEST_F(BackKeyTest, AMapTapIsDroppedWhileAPopupIsOpen) {
    auto& flow = ActionsFlow::getInstance();
    ConnectFailedNotification::show();
    MapManager::getInstance()->dispatchEventWith(MapManager::TOUCH_ON_LEVEL, false, 7);
    EXPECT_EQ(flow.touchLevel(), 0);
    ConnectFailedNotification::hide();
    // The same event gets through once the notice is hidden, so it was the popup that held back
    // the first one.
    MapManager::getInstance()->dispatchEventWith(MapManager::TOUCH_ON_LEVEL, false, 7);
    EXPECT_EQ(flow.touchLevel(), 7);
}

}  // namespace
}  // namespace tozzle::test
