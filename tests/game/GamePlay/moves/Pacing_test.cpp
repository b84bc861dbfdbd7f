/*
 * Steps the board in frames of 0.01 s to time what follows a finger's release: the chain's cells
 * vanish one after another, then the move is resolved, while a chain below three is dropped. Times
 * are read from the board's own juggler, so they don't depend on how fast the test runs. The later
 * tests touch the board during a resolution or a running blaster and expect the current chain to
 * stay as it was.
 */
#include "MovesFixture.h"

using namespace tozzle;
using movestest::kAttrs;
using movestest::kTop0;
using movestest::kTop1;
using movestest::MovesTest;

namespace {

// The last row holds cells 24 to 31. Its first five share a colour, so chains of up to five can
// start at 24.
const std::vector<std::string> kBoard = {kTop0, kTop1, kTop0, "1,1 1,1 1,1 1,1 1,1 1,2 1,3 1,2"};
constexpr double kStep = 0.01;
constexpr double kSlack = 0.011;  // one frame

class Pacing : public MovesTest {
protected:
    double now() const { return grid->gameplayJuggler->elapsedTime(); }
    void frame() { harness->step(1, kStep); }
    // Steps one frame after the touch, so a time read afterwards already includes that frame.
    void release(int last) {
        const auto p = centreOnStage(last);
        harness->touch(0, platform::TouchPhase::Ended, p.x, p.y);
        frame();
    }
};

TEST_F(Pacing, ChainCellsHideEveryFiftiethOfASecondAndTheMoveFollows) {
    struct Case {
        int length;
        int movesUsed;
    };
    for (const Case& c : std::vector<Case>{{1, 0}, {2, 0}, {3, 1}, {5, 1}}) {
        SCOPED_TRACE(c.length);
        startRows(kBoard, kAttrs);
        std::vector<int> cells;
        for (int i = 0; i < c.length; ++i) cells.push_back(24 + i);
        std::vector<ItemSample*> items;
        for (int i : cells) items.push_back(item(i));
        drag(cells, false);
        release(cells.back());
        // Zero point for the times below: with three cells the hides are due at 0, 0.05 and 0.10
        // s, the resolution at 0.15 s.
        const double released = now();
        std::vector<double> hidden(cells.size(), -1);
        double resolved = -1;
        for (int f = 0; f < 200 && resolved < 0; ++f) {
            // Comparing the item pointer too keeps a different item in the same cell from being
            // timed as this one's hide.
            for (std::size_t i = 0; i < cells.size(); ++i)
                if (hidden[i] < 0 && cell(cells[i])->Item().get() == items[i] && !items[i]->visible()) hidden[i] = now();
            if (!ItemSelector::isBusy()) resolved = now();
            else frame();
        }
        // A chain too short is dropped by its first hide step: nothing hides, the pacing stays.
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (c.movesUsed == 0) {
                EXPECT_LT(hidden[i], 0) << i;
            } else {
                EXPECT_NEAR(hidden[i] - released, 0.05 * static_cast<double>(i), kSlack) << i;
            }
        }
        EXPECT_NEAR(resolved - released, 0.05 * c.length, kSlack);
        ASSERT_TRUE(rest());
        EXPECT_EQ(moves(), 20 - c.movesUsed);
        EXPECT_EQ(grid->maxLine, c.length);
    }
}

TEST_F(Pacing, NoTouchReachesAReleasedChainBeforeItsResolution) {
    startRows(kBoard, kAttrs);
    drag({24, 25, 26}, false);
    release(26);
    // While the cells are hidden one by one, and in the step between the last hide and the
    // resolution, a new finger on the chain's neighbour is refused.
    bool sawTheGap = false;
    for (int f = 0; f < 30; ++f) {
        auto& chain = RemoveManager::getInstance();
        // Touches once, in the gap itself. Cell 27 adjoins 26 and has the chain's colour, so an
        // accepted touch would raise the count from 3 to 4.
        if (chain.explodeStock.empty() && chain.awaitingResolution && !sawTheGap) {
            sawTheGap = true;
            const auto p = centreOnStage(27);
            harness->touch(1, platform::TouchPhase::Began, p.x, p.y);
        }
        frame();
        if (!ItemSelector::isBusy()) break;
        EXPECT_EQ(RemoveManager::getInstance().count(), 3) << f;
    }
    EXPECT_TRUE(sawTheGap);
    const auto p = centreOnStage(27);
    harness->touch(1, platform::TouchPhase::Ended, p.x, p.y);
    frame();
    ASSERT_TRUE(rest());
    EXPECT_EQ(moves(), 19);
    ASSERT_EQ(grid->createItemBoofer.size(), 0u);  // taken at the rest
    EXPECT_EQ(grid->maxLine, 3);
    EXPECT_EQ(points(), 150);
}

TEST_F(Pacing, TouchesWaitForRunningEffects) {
    startRows(kBoard, kAttrs);
    setBlaster(26, ItemsCons::BLASTER_VERTICAL);
    drag({24, 25, 26});
    // Waits at most 0.6 s for the blaster, so the next drag falls while it is running.
    for (int i = 0; i < 60 && !Destroy::blastersRunning(); ++i) frame();
    ASSERT_TRUE(Destroy::blastersRunning());
    drag({29, 30, 31}, false);
    EXPECT_TRUE(RemoveManager::getInstance().count() == 3);  // still the chain being resolved
    EXPECT_FALSE(grid->startSelect);
    const auto p = centreOnStage(31);
    harness->touch(0, platform::TouchPhase::Ended, p.x, p.y);
    ASSERT_TRUE(rest());
    EXPECT_EQ(moves(), 19);
}

}  // namespace
