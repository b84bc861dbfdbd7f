// The application from its entry to the splash menu against the loopback game server: the
// logo loading screen's progress, the resource groups in order, the analytics sent, the
// splash; the same with the server down, with a forced update, and with steps that never
// answer.
#include "FlowTestKit.h"

#include <algorithm>

#include "game/Common/Popups/ForceUpdateNotification.h"
#include "game/Common/Preloader/LogoPreloader.h"
#include "game/Ui/map/SideBarControl.h"
#include "game/Ui/map/SplashMenu.h"
#include "platform/storage/StorageRecord.h"
#include "game/Services/StorageService.h"
#include "game/Services/ServerService.h"
#include "game/Common/Popups/PopupsManager.h"

namespace tozzle::test {
namespace {

using Events = std::vector<std::pair<std::string, std::string>>;

const std::vector<std::string> START_UP_GROUPS = {"logo_resource", "common_resource", "xmls",  "splash_resource",
                                                  "popups_resource", "font",          "sound", "locales"};

std::vector<std::string> loadedGroupKeys() {
    std::vector<std::string> keys;
    for (const auto& group : ResourceManager::Instance().loadedGroups()) keys.push_back(group.key());
    return keys;
}

class StartUpTest : public FlowTest {
protected:
    // Follows the logo screen's bar while it is up: the fill's clip width each frame.
    void watchLogoProgress() {
        onFrame = [this] {
            auto screen = std::dynamic_pointer_cast<LogoPreloader>(ActionsFlow::getInstance().logoPreloader());
            if (!screen) return;
            logoScreen = screen;
            fillWidth = screen->fillClip()->getChildAt(0)->width();
            double clip = screen->fillClip()->clipRect()->width;
            if (clipWidths.empty() || clipWidths.back() != clip) clipWidths.push_back(clip);
            if (!savedLogoScreen && clip >= fillWidth * 0.6) {
                savedLogoScreen = true;
                saveScreenshot("logo_loading.png");
            }
        };
    }
    void expectSplash() {
        auto& flow = ActionsFlow::getInstance();
        auto root = Main::getInstance();
        ASSERT_TRUE(flow.splashMenu());
        EXPECT_EQ(flow.splashMenu()->parent(), root->splashLayer().get());
        ASSERT_TRUE(flow._sideBarPanel);
        EXPECT_EQ(root->splashLayer()->getChildIndex(flow._sideBarPanel.get()), 1);  // above the menu
        EXPECT_EQ(flow.logoPreloader(), nullptr);
        EXPECT_EQ(root->preloaderLayer()->numChildren(), 0);
        EXPECT_EQ(AppConfig::currentPlace(), 0);
        EXPECT_FALSE(flow.splashMenu()->isConnected());
    }

    std::weak_ptr<LogoPreloader> logoScreen;
    std::vector<double> clipWidths;
    double fillWidth = 0;
    bool savedLogoScreen = false;
};

TEST_F(StartUpTest, ServerUpLoadsTheGroupsInOrderBehindTheLogoScreenAndShowsTheSplash) {
    serverUp();
    replyPromo(nlohmann::json::array());
    watchLogoProgress();
    draws = true;
    start();
    ASSERT_TRUE(runUntil([&] { return splashUp(); }));
    expectSplash();

    // The bar started at its strip of 10 and grew to the whole fill (a tenth more than the
    // ratio), never shrinking.
    ASSERT_GE(clipWidths.size(), 3u);
    EXPECT_DOUBLE_EQ(clipWidths.front(), 10);
    EXPECT_NEAR(clipWidths.back(), fillWidth * 1.1, 1e-9);
    for (std::size_t i = 1; i < clipWidths.size(); ++i) EXPECT_GT(clipWidths[i], clipWidths[i - 1]);
    EXPECT_TRUE(logoScreen.expired());  // removed and freed

    EXPECT_EQ(loadedGroupKeys(), START_UP_GROUPS);
    auto lines = logLines();
    std::vector<std::string> steps;
    for (const auto& line : lines)
        if (line == "INFOApp Init" || line == "INFOLogo Mobile Ready" || line.rfind("INFOLoading assets:", 0) == 0 ||
            line == "INFOAssets was loaded, splash appears")
            steps.push_back(line);
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "INFOApp Init", "INFOLogo Mobile Ready",
                         "INFOLoading assets:common_resource,xmls,splash_resource,popups_resource,font,sound,locales",
                         "INFOAssets was loaded, splash appears"}));

    EXPECT_EQ(analyticsEvents(), (Events{{"FlashLoadStart", "FirstTime"}, {"FlashLoadEnd", "FirstTime"}}));
    // Session analytics: a session opened at start and closed a second later.
    auto session = sessionCalls();
    EXPECT_NE(std::find(session.begin(), session.end(), "startSession"), session.end());
    starter->engine().advanceTime(TozzleAnalytics::SESSION_SECONDS);
    session = sessionCalls();
    ASSERT_FALSE(session.empty());
    EXPECT_EQ(session.back(), "stopSession");

    // The REST defaults and the fetches of the start-up.
    EXPECT_EQ(ServerService::getInstance().serverUrl(), AppConfig::restHost() + AppConfig::restVersion());
    EXPECT_EQ(ServerService::getInstance().userIdDef(), "guest");
    EXPECT_EQ(ServerService::getInstance().accessTockenDef(), "");
    EXPECT_TRUE(runUntil([&] { return authenticated("GET", "config") == 1; }));
    EXPECT_EQ(authenticated("GET", "promo"), 1u);
    EXPECT_TRUE(NetMonitorService::getInstance().isOnline());
    EXPECT_FALSE(UpdateService::getInstance().forceUpdate());
    EXPECT_EQ(Main::getInstance()->numChildren(), 7);  // no notice above the layers
    saveScreenshot("splash.png");
}

TEST_F(StartUpTest, TheSplashAtRestDrawsNoFrames) {
    serverUp();
    replyPromo(nlohmann::json::array());
    start();   // without a surface: whether a frame draws is decided all the same
    ASSERT_TRUE(runUntil([&] { return splashUp(); }));
    // Once its entrance has played, frames run the clocks and draw nothing.
    auto& engine = starter->engine();
    int frames = 0, idle = 0;
    ASSERT_TRUE(runUntil([&] {
        idle = engine.drewLastFrame() ? 0 : idle + 1;
        return idle >= 30 || ++frames > 1200;
    }));
    EXPECT_EQ(idle, 30) << "still drawing after " << frames << " frames";
    // A window that was covered draws again.
    engine.redraw();
    frame();
    EXPECT_TRUE(engine.drewLastFrame());
}

TEST_F(StartUpTest, SecondStartIsReturning) {
    serverUp();
    replyPromo(nlohmann::json::array());
    start();
    ASSERT_TRUE(runUntil([&] { return splashUp(); }));
    starter.reset();
    resetFlow();
    env.restart();
    NetMonitorService::setProbeAddress(probe.url("/"));
    platform::KontagentExtension::reset();
    start();
    ASSERT_TRUE(runUntil([&] { return splashUp(); }));
    EXPECT_EQ(analyticsEvents(), (Events{{"FlashLoadStart", "Returning"}, {"FlashLoadEnd", "Returning"}}));
}

TEST_F(StartUpTest, ServerDownStillShowsTheSplash) {
    startWithServer(false);
    expectSplash();
    EXPECT_EQ(loadedGroupKeys(), START_UP_GROUPS);
    EXPECT_EQ(analyticsEvents(), (Events{{"FlashLoadStart", "FirstTime"}, {"FlashLoadEnd", "FirstTime"}}));
    EXPECT_FALSE(UpdateService::getInstance().forceUpdate());
    EXPECT_EQ(Main::getInstance()->numChildren(), 7);
}

TEST_F(StartUpTest, ServerDownWithAStoredMinimumAboveThisVersionForcesTheUpdate) {
    auto record = StorageService::getInstance().getUpdate();
    record->data() = {{"minAppVersion", "99000000"}};
    record->flush();
    startWithServer(false);
    auto top = std::dynamic_pointer_cast<ForceUpdateNotification>(Main::getInstance()->getChildAt(-1));
    EXPECT_TRUE(top);
}

TEST_F(StartUpTest, ForcedUpdatePutsTheNoticeAboveEverythingAndItsButtonOpensTheStore) {
    serverUp();
    replyPromo(nlohmann::json::array({forcedPromo("ios", "99000000")}));
    start();
    ASSERT_TRUE(runUntil([&] { return splashUp(); }));
    expectSplash();
    auto root = Main::getInstance();
    ASSERT_EQ(root->numChildren(), 8);
    auto notice = std::dynamic_pointer_cast<ForceUpdateNotification>(root->getChildAt(-1));
    ASSERT_TRUE(notice);
    EXPECT_EQ(PopupsManager::openPopupCount(), 0);  // not on the popup layer

    // Touches elsewhere do nothing; the Play button below the veil is out of reach.
    std::string before = env.readStorageFile("log.txt");
    tapOn(*ActionsFlow::getInstance().splashMenu()->playButton());
    EXPECT_EQ(env.readStorageFile("log.txt"), before);
    EXPECT_FALSE(platform::Runtime::instance().exitRequested());

    // The back key still has the platform's default: the notice is no popup.
    EXPECT_TRUE(platform::Runtime::instance().backKeyPressed());

    auto at = centreOf(*notice->updateButton());
    tap(at.x, at.y);
    EXPECT_EQ(platform::Runtime::instance().openedLinks(), (std::vector<std::string>{STORE_PAGE}));
    EXPECT_TRUE(platform::Runtime::instance().exitRequested());
    tap(at.x, at.y);
    EXPECT_EQ(platform::Runtime::instance().openedLinks().size(), 2u);  // each release again
}

TEST_F(StartUpTest, AnUpdateFetchThatNeverAnswersEndsAtTheTimeOut) {
    serverUp();
    env.server.reply("GET", "promo", testsupport::GameReply::never());
    start();
    ASSERT_TRUE(runUntil([&] { return authenticated("GET", "promo") == 1; }));
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_FALSE(splashUp());
    EXPECT_TRUE(loadingScreenUp());
    passTimeOut();
    frame();
    expectSplash();
    EXPECT_TRUE(logHas("WARNINGUpdate policy timed out"));
}

TEST_F(StartUpTest, LoadsThatNeverAnswerEndAtTheirTimeOuts) {
    serverDown();
    backend = headless();
    bool loaded = false;
    // Every group is in memory already, so only the loads' answers are missing.
    ResourceManager::Instance().LoadResource({ResourceGroup::LOGO, ResourceGroup::COMMON, ResourceGroup::XMLS,
                                              ResourceGroup::SPLASH, ResourceGroup::POPUPS, ResourceGroup::FONT,
                                              ResourceGroup::SOUND, ResourceGroup::LOCALES},
                                             [&] { loaded = true; });
    for (int i = 0; i < 10000 && !loaded; ++i) platform::MainQueue::instance().drain();
    ASSERT_TRUE(loaded);
    start();
    for (int i = 0; i < 5; ++i) frame(false);
    EXPECT_FALSE(loadingScreenUp());  // the logo group has not answered
    passTimeOut();
    frame(false);
    EXPECT_TRUE(std::dynamic_pointer_cast<LogoPreloader>(ActionsFlow::getInstance().logoPreloader()));
    EXPECT_FALSE(splashUp());
    passTimeOut();  // the start-up groups
    frame(false);
    passTimeOut();  // the update fetch, whatever its request does
    frame(false);
    expectSplash();
    EXPECT_TRUE(logHas("WARNINGLogo group timed out"));
}

}  // namespace
}  // namespace tozzle::test
