// The level screen around a running board: the HUD layers in the root's layers, their
// layout for the view mode, the cloud strips of a tall board, the key flight, leaving the
// level in the middle of every HUD animation, and screenshots of both view modes.
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "ScreenFixture.h"
#include "game/Common/Configs/AppConfig.h"
#include "game/GamePlay/Board/BoardFixture.h"
#include "game/GamePlay/ItemsAnimation.h"
#include "game/GamePlay/ItemsCons.h"
#include "game/Ui/gameplay/GamePlayBackLayer.h"
#include "game/Ui/gameplay/GamePlayFrontLayer.h"
#include "game/Ui/gameplay/PinkieAnimation.h"
#include "game/Ui/gameplay/controls/PanelControl.h"
#include "game/Ui/gameplay/controls/RaibowParticle.h"
#include "game/Ui/gameplay/controls/RaibowParticleSample.h"
#include "game/Ui/gameplay/controls/RainbowControl.h"

using namespace tozzle;
using boardtest::levelXml;
using boardtest::plainRows;

namespace {

const char* kAttrs = R"(id="4" moves="25" scores="100:200:300" items="1:2:3:4")";

class LevelScreen : public screentest::ScreenTest {};

TEST_F(LevelScreen, HudLayersGoUnderTheBoardAndOnTopOfTheUiLayerAndShowTheModel) {
    makeStage(1024, 768);
    loadArt();
    start(levelXml(plainRows(9), kAttrs));
    EXPECT_EQ(root->gamePlayLayer()->getChildAt(0), grid->uiBackLayer);
    EXPECT_EQ(root->gamePlayLayer()->getChildAt(1), holder);
    EXPECT_EQ(root->uiLayer()->getChildAt(0), grid->uiFrontLayer);
    auto panel = grid->frontLayer()->panel();
    // 25 moves, points goal: one star to go.
    EXPECT_EQ(panel->movesTF()->numChildren(), 2);
    ASSERT_EQ(panel->goalTF()->numChildren(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<platform::Image>(panel->goalTF()->getChildAt(0))->texture(),
              ResourceManager::am().getTexture("gm/num0/1"));
    EXPECT_EQ(panel->goalImg()->texture(), ResourceManager::am().getTexture("pop/goal/g0"));
    grid->gridData->setPoints(150);
    EXPECT_EQ(std::dynamic_pointer_cast<platform::Image>(panel->goalTF()->getChildAt(0))->texture(),
              ResourceManager::am().getTexture("gm/num0/0"));
    grid->gridData->setMoves(7);
    EXPECT_EQ(panel->movesTF()->numChildren(), 1);
    // The background covers the stage from its corner as a square of the longer side.
    const auto bg = grid->backLayer()->bgImg->getBounds(root.get());
    EXPECT_NEAR(bg.x, 0, 1e-9);
    EXPECT_NEAR(bg.y, 0, 1e-9);
    EXPECT_NEAR(bg.width, 1024, 1e-6);
    EXPECT_NEAR(bg.height, 1024, 1e-6);
    EXPECT_FALSE(grid->uiBackLayer->touchable());
    // A board of 9 rows shows no cloud strips.
    EXPECT_EQ(grid->frontLayer()->topCloud, nullptr);
    EXPECT_EQ(grid->backLayer()->topPannel, nullptr);
}

TEST_F(LevelScreen, TheGoalShownIsTheFirstThatApplies) {
    struct Case {
        const char* goals;    // goal attributes
        const char* topRow;   // walls count from the cells, trees from the cans
        int picture;
    };
    const char* wall = "1,1003 1,* 1,* 1,* 1,* 1,* 1,* 1,*";
    const char* canAndWall = "1,1003 1,1:k 1,* 1,* 1,* 1,* 1,* 1,*";
    for (const Case& c : std::vector<Case>{{"", canAndWall, 4}, {R"(keys="1")", wall, 3},
                                          {R"(ceil_2="2")", wall, 2}, {"", wall, 1},
                                          {"", "1,* 1,* 1,* 1,* 1,* 1,* 1,* 1,*", 0}}) {
        SCOPED_TRACE(std::string(c.goals) + " " + c.topRow);
        makeStage(1024, 768);
        loadArt();
        auto rows = plainRows(9);
        rows[0] = c.topRow;
        start(levelXml(rows, std::string(R"(id="5" moves="25" scores="100:200:300" items="1:2:3" )") + c.goals));
        EXPECT_EQ(grid->frontLayer()->panel()->goalImg()->texture(),
                  ResourceManager::am().getTexture("pop/goal/g" + std::to_string(c.picture)));
        leave();
    }
}

TEST_F(LevelScreen, HudScaleAndPortraitStretch) {
    struct Case {
        int w, h;
        double k;
        bool stretched;
    };
    for (const Case& c : std::vector<Case>{{1024, 768, 1, false}, {800, 600, 600.0 / 768, false},
                                          {768, 1024, 1, true}, {600, 800, 600.0 / 768, true}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        makeStage(c.w, c.h);
        loadArt();
        start(levelXml(plainRows(9), kAttrs));
        EXPECT_DOUBLE_EQ(GamePlayFrontLayer::hudScale(), c.k);
        auto panel = grid->frontLayer()->panel();
        if (c.stretched) {
            EXPECT_NEAR(panel->width(), c.w, 1e-6);
            EXPECT_DOUBLE_EQ(panel->scaleY(), panel->scaleX());
        } else {
            EXPECT_DOUBLE_EQ(panel->scaleX(), c.k);
        }
        seconds(1);  // the slide-in has arrived
        EXPECT_EQ(panel->x(), 0);
        EXPECT_EQ(panel->y(), 0);
        leave();
    }
}

TEST_F(LevelScreen, TallBoardShowsBothCloudPairsAlongItsWindow) {
    makeStage(1024, 768);
    loadArt();
    start(levelXml(plainRows(12), kAttrs));
    auto& front = *grid->frontLayer();
    auto& back = *grid->backLayer();
    ASSERT_NE(front.topCloud, nullptr);
    ASSERT_NE(back.topPannel, nullptr);
    const double window = 9 * grid->gridCeilSize * grid->scaleY() + AppConfig::resourceSize().scaleFactorMultiplier(100);
    const double margin = std::trunc((768 - window) / 2);
    EXPECT_DOUBLE_EQ(back.topPannel->y(), margin);
    EXPECT_DOUBLE_EQ(back.bottomPannel->y(), 768 - margin);
    // The bottom strips extend upwards from their position.
    EXPECT_NEAR(back.bottomPannel->getBounds(&back).bottom(), back.bottomPannel->y(), 0.01);
    EXPECT_NEAR(front.bottomCloud->getBounds(&front).bottom(), front.bottomCloud->y(), 0.01);
    EXPECT_LT(back.bottomPannel->getBounds(&back).top(), back.bottomPannel->y() - 1);
    EXPECT_DOUBLE_EQ(front.topCloud->y(), margin - 0.3 * front.topCloud->height());
    EXPECT_DOUBLE_EQ(front.bottomCloud->y(), 768 - margin + 0.3 * front.bottomCloud->height());
    EXPECT_DOUBLE_EQ(front.topCloud->x(), 512 - front.topCloud->width() / 2);
    // Under the panel in the front layer.
    EXPECT_LT(front.getChildIndex(front.topCloud.get()), front.getChildIndex(front.panel().get()));
    EXPECT_EQ(front.topCloud->numChildren(), GamePlayBackLayer::CLOUD_COPIES);
}

TEST_F(LevelScreen, KeyFlightStartsOnTheKeyAsTheStageShowsItAndEndsAtTheGoal) {
    struct Case {
        int w, h, rows;
        double scrolled;  // seconds of scrolling before the key goes
    };
    for (const Case& c : std::vector<Case>{{1024, 768, 9, 0}, {600, 800, 12, 0}, {600, 800, 12, 0.4}, {800, 600, 12, 0.3}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " rows " + std::to_string(c.rows));
        makeStage(c.w, c.h);
        loadArt();
        // A wall in the top row makes a tall board scroll up towards it.
        auto rows = plainRows(c.rows);
        rows[0] = "1,1003 1,* 1,* 1,* 1,* 1,* 1,* 1,*";
        start(levelXml(rows, kAttrs));
        seconds(c.scrolled);
        GridElement* cell = grid->gridCeils[8 * (c.rows - 1) + 5].get();
        const double half = grid->gridCeilSize / 2;
        const platform::Point expected = grid->localToGlobal({cell->_xTexture + half, cell->_yTexture + half});
        grid->startKeyFlight(cell);
        auto flight = std::dynamic_pointer_cast<PinkieAnimation>(grid->frontLayer()->getChildAt(-1));
        ASSERT_NE(flight, nullptr);
        const platform::Point start = flight->localToGlobal({0, 0});
        EXPECT_NEAR(start.x, expected.x, 1e-6);
        EXPECT_NEAR(start.y, expected.y, 1e-6);
        std::weak_ptr<PinkieAnimation> weak = flight;
        const double w = flight->img->texture()->width(), h = flight->img->texture()->height();
        const bool portrait = c.h > c.w;
        const double panelH = grid->frontLayer()->panel()->height();
        flight.reset();
        seconds(0.05);
        ASSERT_FALSE(weak.expired());
        EXPECT_GT(weak.lock()->scaleX(), 1.8);  // twice its size at the start
        seconds(1.4);
        ASSERT_FALSE(weak.expired());
        if (portrait) {
            EXPECT_EQ(weak.lock()->targetX(), std::trunc(c.w - w));
            EXPECT_EQ(weak.lock()->targetY(), std::trunc(h / 2));
        } else {
            EXPECT_EQ(weak.lock()->targetX(), std::trunc(w / 3));
            EXPECT_NEAR(weak.lock()->targetY(), std::trunc(panelH - h), 1);
        }
        seconds(0.2);
        EXPECT_TRUE(weak.expired());  // removed and freed on arrival
        leave();
    }
}

TEST_F(LevelScreen, IdleClipsStartAfterTheirDelaysThreePerCategory) {
    makeStage(1024, 768);
    loadArt();
    auto rows = plainRows(9);
    rows[2] = "1,1002 1,* 1,* 1,1001 1,* 1,* 1,1002 1,*";
    start(levelXml(rows, kAttrs));
    auto& anim = ItemsAnimation::getInstance();
    // The layout at the target position topped both categories up.
    EXPECT_EQ(anim.getAnimationCounter(ItemsAnimation::SAMPLE_ITEMS), 3);
    EXPECT_EQ(anim.getAnimationCounter(ItemsAnimation::EXTRA), 3);
    anim.start();  // full: nothing more
    EXPECT_EQ(anim.getAnimationCounter(ItemsAnimation::SAMPLE_ITEMS), 3);
    seconds(5.05);
    int clips = 0;
    for (const auto& c : grid->gridCeils)
        if (c->itemAnimation) {
            ++clips;
            EXPECT_FALSE(c->Item()->itemTexture->visible());  // the clip stands in for the skin
            EXPECT_EQ(c->itemAnimation->parent(), grid->animationLayer.get());
        }
    EXPECT_GT(clips, 0);
    // Keys blink once their clip has ended.
    seconds(3);
    bool blinking = false;
    for (const auto& c : grid->gridCeils)
        if (c->Item() && c->Item()->eyeAnimation) blinking = c->Item()->itemType == ItemsCons::KEY;
    EXPECT_TRUE(blinking);
}

// Leaving the level at a moment of the HUD's animations: afterwards nothing of the level
// screen is left alive or on the shared clock, and stepping on touches nothing freed (the
// sanitizers watch).
// With 100 points against a first star of 100 the count reaches the star at 0.4 s: its big
// star grows until 1.4 s, flies from 1.9 to 2.5 s and lands until 3.1 s; the meter's cloud,
// lit by every step, fades out from 2 s after the first step.
struct Moment {
    const char* name;
    double at;       // seconds after the level screen's first layout
    int points;      // points earned just before
    bool keyFlight;  // a key is flying
};

class LeaveLevel : public screentest::ScreenTest, public ::testing::WithParamInterface<Moment> {};

TEST_P(LeaveLevel, InTheMiddleOfAHudAnimationTouchesNothingFreed) {
    const Moment& m = GetParam();
    makeStage(768, 1024);
    loadArt();
    start(levelXml(plainRows(12), kAttrs));
    if (m.points > 0) grid->gridData->setPoints(m.points);
    if (m.keyFlight) grid->startKeyFlight(grid->gridCeils[8 * 11 + 2].get());
    seconds(m.at);

    auto front = grid->uiFrontLayer;
    auto panel = front->panel();
    // The animation of the moment is under way.
    const std::string name = m.name;
    if (name == "panel_slide_in") {
        EXPECT_LT(panel->y(), 0);
    }
    if (name == "counting") {
        EXPECT_GT(panel->pendingSteps(), 0);
    }
    if (name == "star_growing" || name == "star_flying") {
        EXPECT_GE(panel->animContayner()->numChildren(), 2);
    }
    if (name == "cloud_fading") {
        EXPECT_GT(panel->rainbow()->particle()->alpha(), 0);
        EXPECT_LT(panel->rainbow()->particle()->alpha(), 1);
    }
    if (name == "key_flying") {
        EXPECT_NE(std::dynamic_pointer_cast<PinkieAnimation>(front->getChildAt(-1)), nullptr);
    }
    std::weak_ptr<GamePlayFrontLayer> weakFront = front;
    std::weak_ptr<GamePlayBackLayer> weakBack = grid->uiBackLayer;
    std::weak_ptr<PanelControl> weakPanel = panel;
    std::weak_ptr<platform::Juggler> panelClock = panel->pannelJuggler();
    std::weak_ptr<platform::Juggler> boardClock = grid->gameplayJuggler;
    std::weak_ptr<RaibowParticleSample> sparkle = panel->rainbow()->particle()->allParticle.back();
    std::weak_ptr<platform::DisplayObject> flights = panel->animContayner();
    front.reset();
    panel.reset();

    leave();
    seconds(12);  // every delay of the HUD would have run out by now
    EXPECT_TRUE(weakFront.expired());
    EXPECT_TRUE(weakBack.expired());
    EXPECT_TRUE(weakPanel.expired());
    EXPECT_TRUE(panelClock.expired());
    EXPECT_TRUE(boardClock.expired());
    EXPECT_TRUE(sparkle.expired());
    EXPECT_TRUE(flights.expired());
    EXPECT_EQ(root->uiLayer()->numChildren(), 0);
    EXPECT_EQ(root->gamePlayLayer()->numChildren(), 0);
    EXPECT_EQ(Grid::currentInstance(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, LeaveLevel,
    ::testing::Values(Moment{"panel_slide_in", 0.3, 0, false}, Moment{"moves_pop_in", 0.7, 0, false},
                      Moment{"meter_and_stars_in", 1.2, 0, false}, Moment{"goal_pop_in", 2.2, 0, false},
                      Moment{"counting", 0.2, 90, false}, Moment{"star_growing", 1.0, 100, false},
                      Moment{"star_flying", 2.2, 100, false}, Moment{"star_landing", 2.8, 100, false},
                      Moment{"cloud_fading", 2.1, 100, false}, Moment{"key_flying", 0.8, 0, true},
                      Moment{"board_scrolling_and_idle_clips", 2.5, 0, false}),
    [](const ::testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

TEST_F(LevelScreen, TurningTheDeviceDuringTheIntroPutsEverythingAtRest) {
    makeStage(1024, 768);
    loadArt();
    start(levelXml(plainRows(9), kAttrs));
    seconds(1.2);
    harness->stage().setViewMode(platform::ViewMode::PORTRAIT);
    auto panel = grid->frontLayer()->panel();
    EXPECT_DOUBLE_EQ(panel->goalImg()->alpha(), 1);
    EXPECT_DOUBLE_EQ(panel->goalImg()->scaleX(), 0.6);
    EXPECT_DOUBLE_EQ(panel->goalTF()->scaleX(), 0.8);
    EXPECT_DOUBLE_EQ(panel->star(2)->scaleX(), 1);
    EXPECT_TRUE(panel->rainbow()->visible());
    EXPECT_DOUBLE_EQ(panel->rainbow()->rotation(), 0);
    EXPECT_EQ(panel->rainbow()->x(), AppConfig::resourceSize().scaleFactorMultiplier(330));
}

// The first frame of a key flight on a board at scale 1 centred on the stage: the creature,
// twice its size, is drawn over the key it replaces, not over the neighbours of its cell's
// corner. Kept as key_flight.png.
TEST_F(LevelScreen, KeyFlightIsDrawnOverTheKeyItReplaces) {
    const char* dirEnv = std::getenv("TOZZLE_SCREENSHOT_DIR");
    const std::filesystem::path dir = dirEnv ? dirEnv : std::filesystem::temp_directory_path();
    makeStage(1024, 768);
    loadArt();
    auto rows = plainRows(9);
    rows[8] = "1,* 1,* 1,* 1,* 1,* 1,1002 1,* 1,*";
    start(levelXml(rows, kAttrs));
    seconds(3);
    ASSERT_DOUBLE_EQ(grid->scaleX(), 1);
    GridElement* cell = grid->gridCeils[8 * 8 + 5].get();
    const double half = grid->gridCeilSize / 2;
    const platform::Point key = grid->localToGlobal({cell->_xTexture + half, cell->_yTexture + half});
    // The key leaves the board as the collecting step takes it.
    auto taken = cell->Item();
    cell->setItem(nullptr);
    taken->removeFromParent(true);
    grid->startKeyFlight(cell);
    harness->step(1, 1.0 / 60);
    ASSERT_TRUE(harness->savePng((dir / "key_flight.png").string()));
    auto flight = std::dynamic_pointer_cast<PinkieAnimation>(grid->frontLayer()->getChildAt(-1));
    ASSERT_NE(flight, nullptr);
    const auto drawn = flight->img->getBounds(&harness->stage());
    EXPECT_TRUE(drawn.contains(key.x, key.y)) << drawn.x << "," << drawn.y << " " << drawn.width << "x" << drawn.height;
    // Without the flight the cell's centre shows something else: the flight is what is drawn there.
    const std::uint32_t withFlight = harness->pixel(static_cast<int>(key.x), static_cast<int>(key.y));
    flight->setVisible(false);
    harness->step(1, 0);
    EXPECT_NE(harness->pixel(static_cast<int>(key.x), static_cast<int>(key.y)), withFlight);
}

// Screenshots of a level screen; with TOZZLE_SCREENSHOT_DIR set they are kept there.
TEST_F(LevelScreen, ScreenshotsInBothViewModes) {
    const char* dirEnv = std::getenv("TOZZLE_SCREENSHOT_DIR");
    const std::filesystem::path dir = dirEnv ? dirEnv : std::filesystem::temp_directory_path();
    struct Shot {
        int w, h;
        const char* file;
    };
    for (const Shot& s : std::vector<Shot>{{768, 1024, "level_portrait.png"}, {1024, 768, "level_landscape.png"}}) {
        makeStage(s.w, s.h);
        loadArt();
        auto rows = plainRows(11);
        rows[10] = "1,* 1,* 1,1002 1,* 1,* 2,* 2,* 2,*";
        rows[1] = "1,* 1,1003 1,* 1,* 1,1003 1,* 1,* 1,*";
        start(levelXml(rows, R"(id="12" moves="18" scores="300:600:900" items="1:2:3:4:5" keys="2")"));
        seconds(5);
        grid->gridData->setPoints(420);
        seconds(1.6);  // a star on its way, the score counting
        harness->step(1, 0);
        ASSERT_TRUE(harness->savePng((dir / s.file).string()));
        // The panel's strip is drawn over the board's background at the top-left.
        EXPECT_NE(harness->pixel(20, 20) & 0xff, 0u);
        leave();
    }
}

}  // namespace
