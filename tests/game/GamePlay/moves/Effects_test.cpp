/*
 * Steps the board's effects by exact times: flying points, explosions, reward drops and blasters.
 * Each effect is a child of the board's sfxLayer while it runs and leaves it at its end, so the
 * tests ask for its parent or for an empty layer. Effects are mostly created directly on a cell,
 * without a chain, and the clock is then moved on in steps of 10 ms. The last test disposes the
 * board while several of them are still running.
 */
#include "MovesFixture.h"

#include "game/GamePlay/Actions/ItemExplosion.h"
#include "game/GamePlay/Actions/ItemPoints.h"
#include "game/GamePlay/Actions/brolly.h"
#include "game/GamePlay/Elements/Blasters/blasterColorBomb.h"
#include "game/GamePlay/Elements/Blasters/blasterCrossHorizontal.h"

using namespace tozzle;
using movestest::kAttrs;
using movestest::kTop0;
using movestest::kTop1;
using movestest::MovesTest;

namespace {

const std::vector<std::string> kBoard = {
    kTop0,
    kTop1,
    "1,4 1,1001 1,1003 1,1004:b1 1,1:i 1,3 1,2 1,3",
    "1,1 1,1 1,1 1,2 1,3 1,2 1,3 1,2",
};

class Effects : public MovesTest {
protected:
    // The atlas has to be loaded before the board starts, as the effects take their textures from
    // it.
    void SetUp() override {
        MovesTest::SetUp();
        test::enqueueBundleAtlas("gm_1");
        ASSERT_TRUE(test::loadQueuedAssets());
        startRows(kBoard, kAttrs);
    }
    // The caller's pointer keeps a finished effect alive, so it can still be asked for its parent;
    // a null effect counts as not running.
    bool onEffects(const platform::DisplayObjectPtr& effect) const { return effect && effect->parent() == grid->sfxLayer.get(); }
    // Rounding keeps a floating-point error from losing a step: 0.95 s is 95 steps of 10 ms. Times
    // finer than that go to the nearest step.
    void seconds(double s) { harness->step(static_cast<int>(std::round(s * 100)), 0.01); }
};

TEST_F(Effects, PointsShowTheirDigitsInTheItemsColourAndRiseForASecond) {
    struct Case {
        int cell;
        int points;
        const char* colour;
    };
    // The names follow the item's code on this board: code 1 gives green, 2 violet, 3 yellow, 4
    // red, and the colour bomb blue.
    for (const Case& c : std::vector<Case>{{16, 0, "red"}, {16, 1000, "red"}, {24, 150, "green"}, {17, 1000, "blue"},
                                           {9, 50, "violet"}, {8, 500, "yellow"}}) {
        auto effect = ItemPoints::create(cell(c.cell), c.points);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->colour, c.colour) << c.cell;
        const std::string digits = std::to_string(c.points);
        EXPECT_EQ(effect->_pointsContayner->numQuads(), static_cast<int>(digits.size()));
        // Each digit 8 design units (4 in the shipped set) closer than its own width.
        double right = 0;
        // Digits may differ in width, so the right edge is the furthest one reached and not a sum.
        // If the digits of 150 were 20 wide, they would start at 0, 16 and 32 and the number would
        // be 52 wide.
        for (std::size_t i = 0; i < digits.size(); ++i) {
            auto t = ResourceManager::am().getTexture("gm/points_numbers/" + std::string(c.colour) + "/" + digits[i]);
            ASSERT_NE(t, nullptr);
            right = std::max(right, static_cast<double>(i) * (t->width() - 4) + t->width());
        }
        EXPECT_DOUBLE_EQ(effect->_pointsContayner->getBounds(effect->_pointsContayner.get()).width, right);
    }
    auto last = ItemPoints::create(cell(24), 50);
    seconds(0.95);
    EXPECT_TRUE(onEffects(last));
    EXPECT_LT(last->_pointsContayner->alpha(), 0.2);
    seconds(0.1);
    EXPECT_FALSE(onEffects(last));
    // The points made in the loop are at least as old as the last one, so they must have gone too.
    EXPECT_EQ(grid->sfxLayer->numChildren(), 0);
}

// The plain explosion lasts its delay of 0.05 s and 0.3 s of growth, 0.35 s in all, while ice and
// wall last as long as their clips. The waits add up to checks at 0.04 s, just after the longer
// clip, at 0.33 s and at 0.37 s, which puts the plain one's end between the last two.
TEST_F(Effects, ExplosionsEndWithTheirGrowthOrTheirClip) {
    auto plain = ItemExplosion::create(cell(24), 0.05);
    auto ice = ItemExplosion::create(cell(20), 0);
    auto wall = ItemExplosion::create(cell(18), 0);
    ASSERT_TRUE(plain && ice && wall);
    EXPECT_DOUBLE_EQ(plain->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(ice->scaleX(), 2);
    EXPECT_DOUBLE_EQ(wall->scaleX(), 2);
    EXPECT_EQ(ice->numFrames(), static_cast<int>(ResourceManager::am().getTextures("modifications/ice/explosion/explode_").size()));
    const double clips = std::max(ice->totalTime(), wall->totalTime());
    ASSERT_GT(clips, 0.05);
    seconds(0.04);
    EXPECT_TRUE(onEffects(ice));
    EXPECT_TRUE(onEffects(wall));
    seconds(clips - 0.04 + 0.02);
    EXPECT_FALSE(onEffects(ice));
    EXPECT_FALSE(onEffects(wall));
    seconds(0.33 - clips - 0.02);
    EXPECT_TRUE(onEffects(plain));  // its delay and then 0.3 s of growth
    seconds(0.04);
    EXPECT_FALSE(onEffects(plain));
}

TEST_F(Effects, ARewardDropChangesTheItemAtOnceAndItsLookWhenItOpens) {
    struct Case {
        int count;
        const char* direction;
        std::vector<std::string> kinds;  // any of these
        int type;                        // 0: the item's own
    };
    // Below 7 nothing drops. 9 along a row gives a horizontal blaster, 8 on a diagonal may give
    // either line, 12 gives a bomb, and 14 turns the item itself into a colour bomb.
    const std::vector<Case> cases = {
        {6, "hor", {""}, 0},
        {9, "hor", {"hor"}, 0},
        {8, "diag", {"hor", "vert"}, 0},
        {12, "vert", {"bomb"}, 0},
        {14, "hor", {""}, ItemsCons::COLOR_BOMB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        startRows(kBoard, kAttrs);
        // Naming the cell in advance fixes where the reward lands, so the test can watch item 27.
        grid->freeItempPredefinite.push_back(cell(27));
        const int own = typeAt(27);
        auto skin = item(27)->itemTexture;
        grid->_lastSelectDirection = c.direction;
        grid->createNewItem(c.count);
        const auto& it = *item(27);
        EXPECT_NE(std::find(c.kinds.begin(), c.kinds.end(), it.blaster), c.kinds.end()) << it.blaster;
        EXPECT_EQ(it.itemType, c.type ? c.type : own);
        // Without a drop there is no box to wait for, so the timed checks are left out.
        if (c.count < 7) {
            EXPECT_FALSE(it.onTransform);
            continue;
        }
        EXPECT_TRUE(it.onTransform);
        item(27)->updateItemSkin();  // skipped while it transforms
        EXPECT_EQ(item(27)->itemTexture, skin);  // its look waits for the box to open
        // Two moments are told apart: by 0.52 s the new look is on, and by 1.12 s the box has left
        // the layer as well.
        seconds(0.52);
        EXPECT_FALSE(item(27)->onTransform);
        EXPECT_NE(item(27)->itemTexture, skin);
        seconds(0.6);
        EXPECT_EQ(grid->sfxLayer->numChildren(), 0);
    }
}

// The kind is cleared at the drop and checked again after rest, since the change of look at the
// opening must not bring the old blaster or its image back.
TEST_F(Effects, AColourBombDropClearsTheBlasterKindItLandsOn) {
    setBlaster(27, ItemsCons::BLASTER_HORIZONTAL);
    grid->freeItempPredefinite.push_back(cell(27));
    grid->createNewItem(14);
    EXPECT_EQ(item(27)->itemType, ItemsCons::COLOR_BOMB);
    EXPECT_EQ(item(27)->blaster, "");
    ASSERT_TRUE(rest());
    EXPECT_EQ(item(27)->blaster, "");
    EXPECT_EQ(item(27)->blasterImage, nullptr);
}

TEST_F(Effects, ATransformingItemIsSparedByLinesAndColourBombs) {
    grid->freeItempPredefinite.push_back(cell(27));
    grid->createNewItem(8);
    ASSERT_TRUE(item(27)->onTransform);
    auto before = snapshot();
    Destroy::start({cell(24)}, Destroy::BST_HAMMER);  // a hidden item for the line to start from
    setBlaster(25, ItemsCons::BLASTER_HORIZONTAL);
    item(25)->setVisible(false);
    item(25)->removeWith = Destroy::SELECT;
    // Without cells of its own this call runs a pass over what is already hidden, which fires the
    // line from 25. The line has to pass 27 and still take 28 to 31, so the transforming item is
    // skipped and does not stop it.
    Destroy::start();
    ASSERT_TRUE(rest());
    const auto gone = removed(before);
    EXPECT_EQ(gone.count(27), 0u);
    for (int i : {24, 25, 26, 28, 29, 30, 31}) EXPECT_EQ(gone.count(i), 1u) << i;
}

TEST_F(Effects, EffectsLeftRunningGoWithTheBoard) {
    // No chain gave this item a colour, so it is set before the colour bomb effect is created.
    item(1)->explodeColor = 3;
    blasterColorBomb::create(cell(1));
    blasterCrossHorizontal::create(cell(26));
    grid->freeItempPredefinite.push_back(cell(30));
    grid->createNewItem(10);
    ItemPoints::create(cell(5), 50);
    // Short enough that the blasters are still in flight when the board goes, as the next check
    // makes sure.
    seconds(0.1);
    ASSERT_TRUE(Destroy::blastersRunning());
    grid->dispose();
    seconds(1);  // nothing of the board's clock runs, nothing freed is touched
    EXPECT_EQ(Grid::currentInstance(), nullptr);
}

}  // namespace
