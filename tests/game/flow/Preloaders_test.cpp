// The loading screens on the started application: the progress bar's fill, the level
// screen's goal tiles, the layout after a device turn.
#include "FlowTestKit.h"

#include <pugixml.hpp>

#include "game/Common/Preloader/GameplayPreloader.h"
#include "game/Common/Preloader/LogoPreloader.h"
#include "game/Common/Preloader/SyncFbPreloader.h"
#include "platform/display/ViewMode.h"

namespace tozzle::test {
namespace {

std::string cells(int count, const std::string& code = "1,*") {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "|" : "") + code;
    return text;
}

class PreloadersTest : public FlowTest {
protected:
    void SetUp() override {
        useScreen(768, 1024);  // portrait, so that a quarter turn makes it landscape
        startWithServer(false);
    }
    // Puts a screen on the loading layer and gives it a frame.
    template <class Screen>
    std::shared_ptr<Screen> show(std::shared_ptr<Screen> screen) {
        Main::getInstance()->preloaderLayer()->addChild(screen);
        frame();
        return screen;
    }
    std::shared_ptr<GameplayPreloader> levelScreen(const std::string& xml) {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
        return show(std::make_shared<GameplayPreloader>(doc.first_child()));
    }
};

TEST_F(PreloadersTest, TheBarShowsATenthMoreThanTheRatioAndIsWholeFromNineTenths) {
    for (auto screen : {std::static_pointer_cast<BasePreloader>(show(std::make_shared<LogoPreloader>())),
                        std::static_pointer_cast<BasePreloader>(
                            levelScreen("<level id='1' moves='20' scores='10:20:30'>" + cells(72) + "</level>"))}) {
        const double fill = screen->fillClip()->getChildAt(0)->width();
        EXPECT_DOUBLE_EQ(screen->fillClip()->clipRect()->width, 10);  // before the first report
        struct Case {
            double ratio, shown;
        };
        for (auto c : {Case{0, 0.1}, Case{0.5, 0.6}, Case{0.9, 1.0}, Case{1, 1.1}, Case{2, 1.1}}) {
            screen->setProgress(c.ratio);
            EXPECT_NEAR(screen->fillClip()->clipRect()->width, fill * c.shown, 1e-9) << c.ratio;
            EXPECT_DOUBLE_EQ(screen->fillClip()->clipRect()->height, screen->fillClip()->getChildAt(0)->height());
        }
    }
}

TEST_F(PreloadersTest, LogoScreenLaysOutItsPartsAroundTheStageCentre) {
    auto screen = show(std::make_shared<LogoPreloader>());
    auto bar = screen->bar();
    EXPECT_DOUBLE_EQ(screen->scale(), 1);  // 768 / 768, taken once
    // Portrait, then turned to landscape: laid out again for each stage size.
    for (bool turn : {false, true}) {
        if (turn) {
            ASSERT_TRUE(platform::Runtime::instance().turnDevice(platform::Orientation::RotatedLeft));
            frame();
        }
        const double w = AppConfig::stageWidth(), h = AppConfig::stageHeight();
        EXPECT_DOUBLE_EQ(w, turn ? 1024 : 768);
        EXPECT_DOUBLE_EQ(screen->scale(), 1);
        EXPECT_DOUBLE_EQ(bar->x(), w / 2);
        EXPECT_DOUBLE_EQ(bar->y(), h - 2 * bar->height());
        EXPECT_DOUBLE_EQ(screen->makerLogo()->x(), bar->x());
        EXPECT_DOUBLE_EQ(screen->makerLogo()->y(), bar->y() - 1.5 * bar->height());
        // The backdrop covers the stage with 25 units to spare on every side.
        auto backdrop = screen->getChildAt(0)->getBounds(screen.get());  // the root may be pulsing
        EXPECT_NEAR(backdrop.width, 1074, 1e-9);
        EXPECT_NEAR(backdrop.height, 1074, 1e-9);
        EXPECT_NEAR(backdrop.x, std::trunc(w / 2) - 537, 1e-9);
        EXPECT_NEAR(backdrop.y, std::trunc(h / 2) - 537, 1e-9);
    }
}

TEST_F(PreloadersTest, SyncScreenShowsBackdropAndLogoAndIgnoresProgress) {
    auto screen = show(std::make_shared<SyncFbPreloader>());
    EXPECT_EQ(screen->numChildren(), 2);
    EXPECT_EQ(screen->bar(), nullptr);
    screen->setProgress(0.7);  // nothing to move
    EXPECT_EQ(screen->numChildren(), 2);
}

TEST_F(PreloadersTest, LevelScreenShowsOneTilePerGoalPointsFirst) {
    struct Case {
        const char* name;
        std::string xml;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {"points only", "<level id='4' moves='25' scores='1000:2000:3000'>" + cells(72) + "</level>", {"1000"}},
        {"endless: the third threshold", "<level id='5' moves='10000' scores='1000:2000:3000'>" + cells(72) + "</level>",
         {"3000"}},
        {"keys and walls", "<level id='6' moves='30' keys='2' scores='10:20:30'>" + cells(70) + "|1,1003|1,1003</level>",
         {"10", "2", "2"}},
        {"grass and trees", "<level id='7' moves='30' ceil_2='12' scores='5:6:7'>" + cells(70) + "|1,4:k|1,4:k</level>",
         {"5", "12", "2"}},
    };
    for (const auto& c : cases) {
        auto screen = levelScreen(c.xml);
        EXPECT_EQ(screen->goalTexts(), c.texts) << c.name;
        const auto& tiles = screen->goalTiles();
        ASSERT_EQ(tiles.size(), c.texts.size()) << c.name;
        // The row's centre on the strip's centre, the tiles below its middle.
        double middle = (tiles.front()->x() + tiles.back()->x()) / 2;
        EXPECT_NEAR(middle, screen->strip()->x(), 1e-6) << c.name;
        for (const auto& tile : tiles) EXPECT_DOUBLE_EQ(tile->y(), screen->strip()->y() + 4) << c.name;
        EXPECT_LT(screen->title()->y(), screen->strip()->y()) << c.name;
        screen->removeFromParent(true);
    }
}

}  // namespace
}  // namespace tozzle::test
