// The map with its panels and the side bar open on each scene, drawn on the started
// application; with TOZZLE_SCREENSHOT_DIR set the pictures are kept there.
#include <cstdlib>

#include "MapSceneKit.h"

#include "game/Ui/map/TopPanelControl.h"
#include "platform/render/Screenshot.h"

namespace tozzle::test {
namespace {

class MapScreenshots : public MapSceneTest {
protected:
    MapScreenshots() { draws = true; }
    // The brightness of a pixel of what is drawn now.
    int brightness(double x, double y) {
        starter->engine().render();
        auto shot = platform::Screenshot::capture(*backend);
        const std::size_t at = (std::size_t(y) * shot.width + std::size_t(x)) * 4;
        return shot.rgba[at] + shot.rgba[at + 1] + shot.rgba[at + 2];
    }
    // Opens the bar and keeps the picture; the bar's panel darkens or lightens a point that
    // lies under it.
    void openBarAndSave(const std::string& name) {
        const int before = brightness(100, AppConfig::stageHeight() / 2);
        tapOn(*bar().tabOff());
        starter->engine().advanceTime(SideBarControl::SLIDE_TIME);
        frame();
        ASSERT_TRUE(bar().isOpen()) << name;
        EXPECT_NE(brightness(100, AppConfig::stageHeight() / 2), before) << name;
        saveScreenshot(name);
    }
};

TEST_F(MapScreenshots, TheMapPanelsAndTheSideBarOnEachScene) {
    startOnline();
    openBarAndSave("sidebar_splash.png");
    tapOn(*bar().tabOn());
    starter->engine().advanceTime(SideBarControl::SLIDE_TIME);
    frame();

    enterMap();
    profile()->setLives(3);
    profile()->setIngameCoins(1250);
    // The top panel's digits where the panel stands: at the top, in the middle.
    auto digits = centreOf(*flow().mainPanel()->topPanel()->coinCount());
    EXPECT_LT(digits.y, 60);
    EXPECT_GT(digits.x, AppConfig::stageWidth() / 2);
    passSeconds(1);
    saveScreenshot("map_panels_landscape.png");
    openBarAndSave("sidebar_map.png");

    // The quit confirmation in a level's bar (the level road builds the board itself).
    tapOn(*bar().tabOn());
    starter->engine().advanceTime(SideBarControl::SLIDE_TIME);
    frame();
    AppConfig::setCurrentPlace(2);
    bar().updateLabelIcon();
    bar().openExitConfirmation();
    starter->engine().advanceTime(SideBarControl::SLIDE_TIME);
    frame();
    ASSERT_TRUE(bar().exitConfirm());
    saveScreenshot("sidebar_level.png");
}

TEST_F(MapScreenshots, TheMapPanelsInPortrait) {
    useScreen(768, 1024);
    backend = platform::SoftwareRenderBackend::createHeadless(768, 1024);
    ASSERT_TRUE(backend);
    startOnline();
    enterMap();
    auto& panel = *flow().mainPanel()->topPanel();
    auto b = panel.bg()->getBounds(nullptr);
    EXPECT_NEAR(b.x + b.width / 2, AppConfig::stageWidth() / 2, 1);
    // The digit on the heart is drawn: the point changes when the panel is hidden (the map
    // page lies under it now, so the stage's centre is no dark reference any more).
    auto lives = centreOf(*panel.livesDigit());
    const int shown = brightness(lives.x, lives.y);
    panel.setVisible(false);
    const int hidden = brightness(lives.x, lives.y);
    panel.setVisible(true);
    EXPECT_GT(std::abs(shown - hidden), 100);
    saveScreenshot("map_panels_portrait.png");
}

}  // namespace
}  // namespace tozzle::test
