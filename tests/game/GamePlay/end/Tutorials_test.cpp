// Tutorial gating on a tutorial level played by touches: locked cells, the minimum chain of
// each step, the reward cell, and the steps a file lacks.
#include "EndFixture.h"

#include "game/Common/Tutorials/TurorialControl.h"

using namespace tozzle;
using endtest::EndTest;

namespace {

// The ids come out in gridCeils order, so the tests compare them with an ascending list. A board
// without locks gives as many ids as it has cells.
std::vector<int> selectable(const Grid& g) {
    std::vector<int> out;
    for (const auto& c : g.gridCeils)
        if (c->selectable()) out.push_back(c->_id);
    return out;
}

// The chains are played in turn on one board, so each row of the table starts from the step and
// the move count that the row before it left.
TEST_F(EndTest, StepsLockTheBoardAndAskForTheirChains) {
    // With one colour on the whole board, neighbouring cells always match, so a refused cell
    // points to the tutorial and not to the colour rule.
    begin(movestest::rowsOf(5, "1,1"), R"(id="1" moves="20" scores="100000:200000:300000" items="1" tutorial="1:2")");
    rest();
    auto* step = dynamic_cast<TurorialControl*>(grid->uiTutotial.get());
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->id(), 1);
    // With eight cells to a row, 18 to 20 are columns 2 to 4 of row 2.
    EXPECT_EQ(selectable(*grid), (std::vector<int>{18, 19, 20}));
    EXPECT_EQ(grid->removeMin, 3);

    struct Move {
        const char* what;
        std::vector<int> cells;
        int movesAfter;
        int stepAfter;  // 0: no step left
        int removeMinAfter;
    };
    // In the first drag locked cell 17 is left out, so 18 and 19 make a chain of two, under the
    // minimum of three: the count stays at 20 and step 1 stays up. In the third, five cells miss
    // the minimum of six in the same way and the count stays at 19.
    const std::vector<Move> moves = {
        {"a chain from a locked cell keeps only the open ones and is cancelled", {17, 18, 19}, 20, 1, 3},
        {"the step's three cells count", {18, 19, 20}, 19, 2, 6},
        {"five of step 2's six cells are too few", {18, 9, 16, 24, 33}, 19, 2, 6},
        {"all six count and end the gating", {18, 9, 16, 24, 33, 26}, 18, 0, 3},
    };
    for (const auto& m : moves) {
        drag(m.cells);
        ASSERT_TRUE(rest()) << m.what;
        EXPECT_EQ(grid->gridData->moves(), m.movesAfter) << m.what;
        // The control is fetched again after each chain, because a finished step gives way to the
        // next one or to none. A null result of the cast is counted as step 0.
        auto* now = dynamic_cast<TurorialControl*>(grid->uiTutotial.get());
        EXPECT_EQ(now ? now->id() : 0, m.stepAfter) << m.what;
        EXPECT_EQ(grid->removeMin, m.removeMinAfter) << m.what;
    }
    EXPECT_EQ(selectable(*grid).size(), grid->gridCeils.size());
}

TEST_F(EndTest, AStepSendsItsRewardToItsCell) {
    begin(movestest::rowsOf(5, "1,1"), R"(id="3" moves="20" scores="100000:200000:300000" items="1" tutorial="4")");
    rest();
    EXPECT_EQ(grid->removeMin, 7);
    ASSERT_EQ(grid->freeItempPredefinite.size(), 1u);
    EXPECT_EQ(grid->freeItempPredefinite.front()->_id, 24);
    // Exactly the seven cells that removeMin asks for, a connected path that leaves out the reward
    // cell 24 (row 3, column 0).
    drag({9, 17, 18, 19, 20, 21, 13});
    ASSERT_TRUE(rest());
    EXPECT_EQ(grid->gridData->moves(), 19);
    // Comparing both ways for each cell checks that 24 got a blaster and also that no other cell
    // did.
    for (const auto& c : grid->gridCeils)
        EXPECT_EQ(c->Item() && !c->Item()->blaster.empty(), c->_id == 24) << "cell " << c->_id;
    EXPECT_TRUE(grid->freeItempPredefinite.empty());
}

TEST_F(EndTest, AStepTheFileLacksIsSkippedInsteadOfLockingTheBoard) {
    begin(movestest::rowsOf(5, "1,1"), R"(id="3" moves="20" scores="100000:200000:300000" items="1" tutorial="11:1")");
    rest();
    auto* step = dynamic_cast<TurorialControl*>(grid->uiTutotial.get());
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->id(), 1);  // 11 is not in the file: the next step shows
    EXPECT_EQ(selectable(*grid), (std::vector<int>{18, 19, 20}));
}

// The empty id must not end the list: once step 1 is played, step 2 has to show, with its own
// minimum of six.
TEST_F(EndTest, AnEmptyStepIdBetweenTwoIsSkipped) {
    begin(movestest::rowsOf(5, "1,1"), R"(id="1" moves="20" scores="100000:200000:300000" items="1" tutorial="1::2")");
    rest();
    drag({18, 19, 20});
    ASSERT_TRUE(rest());
    auto* step = dynamic_cast<TurorialControl*>(grid->uiTutotial.get());
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->id(), 2);
    EXPECT_EQ(grid->removeMin, 6);
}

// Five rows of eight end at cell 39 and row 5 would start at 40, so the step keeps no cells and
// must not lock the others.
TEST_F(EndTest, CellsOutsideTheBoardAreSkipped) {
    // Step 6 names rows 5 to 7; a board of 5 rows has none of them.
    begin(movestest::rowsOf(5, "1,1"), R"(id="3" moves="20" scores="100000:200000:300000" items="1" tutorial="6")");
    rest();
    auto* step = dynamic_cast<TurorialControl*>(grid->uiTutotial.get());
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(step->cells().empty());
    EXPECT_EQ(selectable(*grid).size(), grid->gridCeils.size());
    // One connected path of eleven cells: along row 0 to its end at 7, down to 15 and back to 13.
    // The move it costs shows that the level can still be played.
    drag({0, 1, 2, 3, 4, 5, 6, 7, 15, 14, 13});
    ASSERT_TRUE(rest());
    EXPECT_EQ(grid->gridData->moves(), 19);
}

}  // namespace

namespace {

TEST_F(EndTest, TheDemonstrationOfASevenCellPathLoopsEveryThreeAndAHalfSeconds) {
    begin(movestest::rowsOf(5, "1,1"), R"(id="3" moves="20" scores="100000:200000:300000" items="1" tutorial="4")");
    rest();
    auto* step = dynamic_cast<TurorialControl*>(grid->uiTutotial.get());
    ASSERT_NE(step, nullptr);
    ASSERT_EQ(step->path().size(), 7u);
    std::vector<double> starts;
    // Starting from the present state keeps a loop that is already under way from being counted as
    // a start; only a change from false to true is.
    bool was = step->_selectedFirst;
    std::size_t marked = 0;
    // Nine seconds hold at least two starts of a 3.5 second loop, which is the least that gives an
    // interval to measure.
    for (double t = 0; t < 9; t += endtest::kFrame) {
        tick();
        if (step->_selectedFirst && !was) starts.push_back(now);
        // The marks begin again with each loop, so the peak over the frames is kept and not the
        // last size.
        marked = std::max(marked, step->_forRemove.size());
        was = step->_selectedFirst;
    }
    ASSERT_GE(starts.size(), 2u);
    for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 3.5, 3 * endtest::kFrame);
    EXPECT_EQ(marked, 7u);  // every cell of the path was marked in a loop
}

// Column 2 of seven rows is cells 2, 10, 18 and so on to 50. Without the key on 2 the path has six
// cells, starts at 10, and the minimum drops to six with it.
TEST_F(EndTest, AKeyCellIsUnlockedButLeftOffThePath) {
    // Step 14 runs down column 2 from row 0; a key stands on 2:0.
    auto rows = movestest::rowsOf(7, "1,1");
    rows[0] = "1,1 1,1 1,1002 1,1 1,1 1,1 1,1 1,1";
    begin(rows, R"(id="9" moves="20" scores="100000:200000:300000" items="1" tutorial="14")");
    auto* step = dynamic_cast<TurorialControl*>(grid->uiTutotial.get());
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(cell(2)->selectable());
    ASSERT_EQ(step->path().size(), 6u);
    EXPECT_EQ(step->path().front().cell, cell(10));
    EXPECT_EQ(grid->removeMin, 6);
}

}  // namespace

namespace {

TEST_F(EndTest, ATouchDuringTheDemonstrationEndsItsMarksUntilTheNextLoop) {
    begin(movestest::rowsOf(5, "1,1"), R"(id="3" moves="20" scores="100000:200000:300000" items="1" tutorial="4")");
    rest();
    auto* step = dynamic_cast<TurorialControl*>(grid->uiTutotial.get());
    ASSERT_NE(step, nullptr);
    // With three of the seven cells marked, the touch falls in the middle of a loop.
    ASSERT_TRUE(until([&] { return step->_forRemove.size() >= 3; }, 5));
    // A tap on a locked cell, away from the path, while the hand is half way.
    const auto p = centreOnStage(0);
    harness->touch(0, platform::TouchPhase::Began, p.x, p.y);
    tick();
    EXPECT_FALSE(step->_selectedFirst);
    harness->touch(0, platform::TouchPhase::Ended, p.x, p.y);
    const std::size_t marked = step->_forRemove.size();
    // The rest of this loop marks nothing; the next loop marks again from its first cell.
    std::size_t most = marked;
    // The condition also samples on each frame: the peak is updated only while _selectedFirst is
    // off, so the first mark of the new loop does not count against the old one. The limit of 5
    // seconds leaves room for a whole loop of 3.5.
    ASSERT_TRUE(until([&] {
        if (!step->_selectedFirst) most = std::max(most, step->_forRemove.size());
        return step->_selectedFirst;
    }, 5));
    EXPECT_EQ(most, marked);
    // A single mark means that the new loop dropped those of the interrupted one before it began.
    EXPECT_EQ(step->_forRemove.size(), 1u);
    ASSERT_TRUE(until([&] { return step->_forRemove.size() >= 2; }, 2));
}

}  // namespace
