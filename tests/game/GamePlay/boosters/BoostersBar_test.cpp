// The boosters bar on a level screen: locks and counters, its layout and slide-in in both
// view modes, the capture radius and the refusal rules of the target search, and the touch
// gate, all through touches on the stage.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>

#include "BoostersFixture.h"
#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Utils/CustomButton.h"
#include "support/GameTestEnvironment.h"

using namespace tozzle;
using boosterstest::BoostersTest;
using boosterstest::resetPlayerServices;
using PS = ProductService;

namespace {

double scaled(double designUnits) { return AppConfig::resourceSize().scaleFactorMultiplier(designUnits); }

TEST_F(BoostersTest, LocksFollowTheCatalogueAgainstTheLastOpenLevel) {
    const std::string catalogue =
        test::readFile(std::filesystem::path(TOZZLE_FIXTURES_DIR) / "gameplay" / "boosters_locks.xml");
    struct Case {
        int levels;
        std::array<bool, BoostersControl::SLOTS> unlocked;
    };
    // Line at 12, colour bomb at 0, hammer without the property, no tractor, five moves at 3.
    for (const Case& c : std::vector<Case>{{11, {false, false, false, false, true}}, {12, {true, false, false, false, true}}}) {
        SCOPED_TRACE(c.levels);
        resetPlayerServices();
        login(c.levels, 1, catalogue);
        ASSERT_EQ(DataService::refProfile()->progress()->getLastOpenLevel(), c.levels);
        play();
        for (int i = 0; i < BoostersControl::SLOTS; ++i) {
            const auto& button = *bar()._btBst[i];
            EXPECT_EQ(button.name(), kIds[i]);
            EXPECT_EQ(button.upState(), ResourceManager::am().getTexture("pop/bst/" + kIds[i] + (c.unlocked[i] ? "" : "_off")))
                << kIds[i];
            EXPECT_EQ(button.touchable(), c.unlocked[i]) << kIds[i];
        }
        // A locked booster takes no touch: the drag never starts.
        dragToCell(0, 20, false);
        EXPECT_EQ(bar().productIcon != nullptr, c.unlocked[0]);
        touch(platform::TouchPhase::Ended, {0, 0});
        leave();
    }
}

TEST_F(BoostersTest, CountersFollowTheProductsAndTheListenerGoesWithTheBar) {
    auto player = login(15, 2);
    play();
    for (int i = 0; i < BoostersControl::SLOTS; ++i) EXPECT_EQ(bar()._lbTF[i]->text(), "2");
    player->products()->setProductQuantity(PS::BST_HAMMER, 7);
    EXPECT_EQ(bar()._lbTF[2]->text(), "7");
    EXPECT_TRUE(player->products()->hasEventListener(UserProducts::UPDATE_PRODUCTS));
    // Another player is current when the level is left: the bar's listener still goes.
    auto other = UserProfile::create("someone_else", nullptr, false);
    DataService::getInstance().setCurrentProfile(other);
    leave();
    EXPECT_FALSE(player->products()->hasEventListener(UserProducts::UPDATE_PRODUCTS));
    player->products()->setProductQuantity(PS::BST_HAMMER, 3);  // nothing is left listening
}

TEST_F(BoostersTest, LayoutAndSlideInInBothViewModes) {
    struct Case {
        int w, h;
        bool portrait;
        double button0x, button0y, button4x, button4y;
    };
    for (const Case& c : std::vector<Case>{{1024, 768, false, 136, 146, 140, 1026}, {768, 1024, true, 206, 134, 1084, 132}}) {
        SCOPED_TRACE(c.portrait ? "portrait" : "landscape");
        makeStage(c.w, c.h);
        loadArt();
        login();
        start(boardtest::levelXml(boosterstest::plainBoard(), boosterstest::kAttrs));
        auto& b = bar();
        EXPECT_DOUBLE_EQ(b._bgImg->rotation(), c.portrait ? 0 : -std::numbers::pi / 2);
        EXPECT_EQ(b._btBst[0]->x(), scaled(c.button0x));
        EXPECT_EQ(b._btBst[0]->y(), scaled(c.button0y));
        EXPECT_EQ(b._btBst[4]->x(), scaled(c.button4x));
        EXPECT_EQ(b._btBst[4]->y(), scaled(c.button4y));
        EXPECT_EQ(b._lbTF[3]->x(), b._lbImg[3]->x());
        EXPECT_EQ(b._lbTF[3]->y(), b._lbImg[3]->y());
        // The strip stands from the bar's corner: upright in landscape, lying in portrait.
        const auto strip = b._bgImg->getBounds(&b);
        EXPECT_NEAR(strip.x, 0, 1e-6);
        EXPECT_NEAR(strip.y, 0, 1e-6);
        EXPECT_EQ(strip.height > strip.width, !c.portrait);

        const double k = GamePlayFrontLayer::hudScale(), W = c.w, H = c.h;
        const double x = W - b._bgImg->width() * k;
        const double y = c.portrait ? H - b._bgImg->height() * k : H / 2 - b.height() / 2;
        // Off the stage for 3 s, then 1.6 s sliding in.
        seconds(2.9);
        EXPECT_GE(c.portrait ? b.y() : b.x(), c.portrait ? H : W);
        seconds(1.8);
        EXPECT_NEAR(b.x(), x, 1e-6);
        EXPECT_NEAR(b.y(), y, 1e-6);
        EXPECT_GT(b.getBounds(root.get()).height, 0);
        leave();
    }
}

TEST_F(BoostersTest, TheCaptureRadiusIsHalfACellAsDrawn) {
    play();
    // A board drawn at 0.8 of its size: neighbouring centres 0.8 cell sizes apart on the
    // stage, a capture radius of 0.4 cell sizes.
    grid->setScale(0.8);
    const double size = grid->gridCeilSize;
    struct Case {
        double dx, dy;  // from the centre of cell 20, in cell sizes on the stage
        int taken;      // -1: none
    };
    for (const Case& c : std::vector<Case>{{0, 0, 20}, {0.39, 0, 20}, {0.41, 0, 21}, {0, -0.39, 20}, {0, -0.41, 12},
                                          {0.27, 0.27, 20}, {0.3, 0.3, -1}, {0.4, 0.4, -1}}) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        dragTo(2, cellOnStage(20, c.dx * size / 0.8, c.dy * size / 0.8), false);
        EXPECT_EQ(bar().selectedObject, c.taken < 0 ? nullptr : cell(c.taken));
        // Away from the board and up: nothing is chosen, nothing opens.
        touch(platform::TouchPhase::Moved, buttonOnStage(2));
        touch(platform::TouchPhase::Ended, buttonOnStage(2));
        EXPECT_EQ(bar().productIcon, nullptr);
    }
}

TEST_F(BoostersTest, TheTargetSearchRefusesWhatEachBoosterCannotActOn) {
    auto rows = boosterstest::plainBoard();
    rows[4] = "1,1002 1,1003 1,1004:b2 1,1001 1,2:i 1,2:t 1,3:k 1,2";
    rows[5] = "1,2 1,3 1,2 1,3 1,2 1,3 1,2 1,3";
    play(rows);
    item(41)->blaster = ItemsCons::BLASTER_HORIZONTAL;
    item(41)->updateItemSkin();
    struct Kind {
        const char* name;
        int cell;
    };
    const std::vector<Kind> kinds = {{"key", 32},  {"wall", 33}, {"box", 34},     {"colour bomb", 35}, {"ice", 36},
                                     {"tree", 37}, {"can", 38},  {"blaster", 41}, {"plain", 39},       {"hidden", 42}};
    // Accepted, by kind in the order above, for the line, colour bomb, hammer and tractor.
    const std::vector<std::vector<bool>> accepts = {
        {false, false, false, false, false, false, false, false, true, false},
        {false, false, false, false, false, false, false, false, true, false},
        {false, true, true, false, true, false, false, true, true, false},
        {true, true, true, true, true, true, true, true, true, false},
    };
    for (int slot = 0; slot < 4; ++slot)
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            SCOPED_TRACE(kIds[slot] + " on " + kinds[k].name);
            if (kinds[k].cell == 42) item(42)->setVisible(false);
            dragToCell(slot, kinds[k].cell, false);
            EXPECT_EQ(bar().selectedObject, accepts[slot][k] ? cell(kinds[k].cell) : nullptr);
            if (accepts[slot][k]) {
                EXPECT_NE(item(kinds[k].cell)->selectedImage, nullptr);  // the chain mark on the target
            }
            touch(platform::TouchPhase::Moved, buttonOnStage(slot));
            touch(platform::TouchPhase::Ended, buttonOnStage(slot));
            item(42)->setVisible(true);
        }
    // The line booster's preview marks its row and column; the tractor marks its rows.
    dragToCell(0, 39, false);
    for (int i : {7, 47, 36}) EXPECT_TRUE(ItemSelector::isMarked(cell(i))) << i;
    for (int i : {40, 46}) EXPECT_FALSE(ItemSelector::isMarked(cell(i))) << i;
    touch(platform::TouchPhase::Moved, buttonOnStage(0));  // back off the board: nothing opens
    touch(platform::TouchPhase::Ended, buttonOnStage(0));
    ASSERT_EQ(ConfirmNotification::instance(), nullptr);
    dragToCell(3, 47, false);
    ASSERT_TRUE(bar().tempArr.rows.has_value());
    EXPECT_EQ(bar().tempArr.rows->size(), 23u);  // rows 4 to 6, without the key
    EXPECT_TRUE(ItemSelector::isMarked(cell(40)));
    EXPECT_FALSE(ItemSelector::isMarked(cell(7)));
    touch(platform::TouchPhase::Ended, buttonOnStage(3));
    EXPECT_FALSE(ItemSelector::isMarked(cell(40)));
}

TEST_F(BoostersTest, TheGateDropsADragAndTheDragHoldsOffTheBoard) {
    play();
    // A second finger on the bar cancels the drag and its marks.
    dragToCell(2, 20, false);
    ASSERT_NE(bar().productIcon, nullptr);
    touch(platform::TouchPhase::Began, buttonOnStage(4), 1);
    EXPECT_EQ(bar().productIcon, nullptr);
    EXPECT_EQ(bar().selectedObject, nullptr);
    EXPECT_EQ(item(20)->selectedImage, nullptr);
    touch(platform::TouchPhase::Ended, buttonOnStage(4), 1);
    touch(platform::TouchPhase::Ended, cellOnStage(20));

    // While a booster is dragged, a finger on the board draws no chain.
    dragToCell(2, 20, false);
    touch(platform::TouchPhase::Began, cellOnStage(0), 1);
    touch(platform::TouchPhase::Moved, cellOnStage(2), 1);
    EXPECT_EQ(RemoveManager::getInstance().count(), 0);
    touch(platform::TouchPhase::Ended, cellOnStage(2), 1);
    touch(platform::TouchPhase::Moved, buttonOnStage(2));
    touch(platform::TouchPhase::Ended, buttonOnStage(2));

    // While a chain is drawn the bar ignores its touches; a tutorial step on screen or a
    // decided level refuses them.
    touch(platform::TouchPhase::Began, cellOnStage(0), 1);
    ASSERT_EQ(RemoveManager::getInstance().count(), 1);
    dragToCell(2, 20, false);
    EXPECT_EQ(bar().productIcon, nullptr);
    EXPECT_EQ(RemoveManager::getInstance().count(), 1);
    touch(platform::TouchPhase::Ended, cellOnStage(20));
    touch(platform::TouchPhase::Ended, cellOnStage(0), 1);
    ASSERT_TRUE([&] {
        for (int i = 0; i < 300 && (ItemSelector::isBusy() || RemoveManager::getInstance().count() > 0); ++i) frames();
        return RemoveManager::getInstance().count() == 0;
    }());
    grid->uiTutotial = std::make_shared<platform::Sprite>();
    dragToCell(2, 20, false);
    EXPECT_EQ(bar().productIcon, nullptr);
    touch(platform::TouchPhase::Ended, cellOnStage(20));
    grid->uiTutotial.reset();
    grid->END_GAME = true;
    dragToCell(2, 20, false);
    EXPECT_EQ(bar().productIcon, nullptr);
    touch(platform::TouchPhase::Ended, cellOnStage(20));
}

}  // namespace

namespace {

// The bar in both view modes with a tractor dragged over the board; with
// TOZZLE_SCREENSHOT_DIR set the pictures are kept there.
TEST_F(BoostersTest, ScreenshotsWithADragInProgress) {
    const char* dirEnv = std::getenv("TOZZLE_SCREENSHOT_DIR");
    const std::filesystem::path dir = dirEnv ? dirEnv : std::filesystem::temp_directory_path();
    struct Shot {
        int w, h;
        const char* file;
    };
    for (const Shot& s : std::vector<Shot>{{768, 1024, "boosters_portrait.png"}, {1024, 768, "boosters_landscape.png"}}) {
        SCOPED_TRACE(s.file);
        resetPlayerServices();
        login(15, 3);
        play(boosterstest::plainBoard(), s.w, s.h);
        dragTo(3, cellOnStage(44, grid->gridCeilSize / 4, grid->gridCeilSize / 4), false);
        ASSERT_NE(bar().productIcon, nullptr);
        ASSERT_EQ(bar().selectedObject, cell(44));
        harness->step(1, 0);
        ASSERT_TRUE(harness->savePng((dir / s.file).string()));
        // The dragged picture is drawn where the finger is.
        const auto finger = cellOnStage(44, grid->gridCeilSize / 4, grid->gridCeilSize / 4);
        EXPECT_NE(harness->pixel(static_cast<int>(finger.x), static_cast<int>(finger.y)) & 0xff, 0u);
        touch(platform::TouchPhase::Ended, buttonOnStage(3));
        leave();
    }
}

}  // namespace
