/*
 * Fires blasters on a four-row board and checks which items go, what they score and when the
 * effects end. Most cases are played by touch: rows are started, blasters are put on items, a
 * snapshot is taken, a chain is dragged, and once the board rests the expired items are the
 * removed ones. Comparing items and not cells matters, because cells are refilled after a move.
 * The tests share the state of Destroy, so blasters go on only after the rows have started, and
 * results are read after rest().
 */
#include "MovesFixture.h"

using namespace tozzle;
using movestest::kAttrs;
using movestest::kTop0;
using movestest::kTop1;
using movestest::MovesTest;

namespace {

// Colour 1 stands only on 24, 25 and 26, so the dragged chain is the one group of its colour. It
// lies in the bottom row, which leaves three cells above it for a vertical line, such as 2, 10 and
// 18 over 26.
const std::vector<std::string> kBoard = {kTop0, kTop1, kTop0, "1,1 1,1 1,1 1,2 1,3 1,2 1,3 1,2"};
const std::set<int> kRow3 = {24, 25, 26, 27, 28, 29, 30, 31};

// The first set is taken by value, so kRow3 can be passed again and again without changing.
std::set<int> join(std::set<int> a, const std::set<int>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

class Blasters : public MovesTest {};

TEST_F(Blasters, TheFiringTableAndChainReactions) {
    struct Blaster {
        int cell;
        const char* kind;
    };
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<Blaster> blasters;
        std::vector<int> chain;
        std::set<int> removed;
        int points;
        bool exact = true;  // else at least these
    };
    // The sums list the chain first, then what the blasters hit: 50 for a plain item, 500 for a
    // blaster in the chain, 1000 for the colour bomb. A blaster that is only reached counts 50: in
    // the third case the chain gives 600, cells 27 to 31 give 250 with the blaster on 29 among
    // them, and 5, 13 and 21 give 150, in all 1000. In the case with walls, 17 and 18 lie straight
    // above chain cells and break, while 19 touches the chain only at a corner and stays.
    const std::vector<Case> cases = {
        {"a chain blaster fires from the chain's end",
         kBoard, {{25, "vert"}}, {24, 25, 26}, {24, 25, 26, 2, 10, 18}, 50 + 500 + 50 + 3 * 50},
        {"the chain's last item fires its own blaster",
         kBoard, {{26, "vert"}}, {24, 25, 26}, {24, 25, 26, 2, 10, 18}, 50 + 50 + 500 + 3 * 50},
        {"a line reaching a line of its own direction fires across it",
         kBoard, {{26, "hor"}, {29, "hor"}}, {24, 25, 26}, join(kRow3, {5, 13, 21}), 50 + 50 + 500 + 5 * 50 + 3 * 50},
        {"a line reaching a bomb fires the bomb",
         kBoard, {{26, "hor"}, {29, "bomb"}}, {24, 25, 26}, join(kRow3, {20, 21, 22}), 50 + 50 + 500 + 5 * 50 + 3 * 50},
        {"a bomb in the chain fires from the chain's end",
         kBoard, {{24, "bomb"}}, {24, 25, 26}, {17, 18, 19, 24, 25, 26, 27}, 500 + 50 + 50 + 4 * 50},
        {"a bomb in a corner reaches its three neighbours",
         kBoard, {{24, "bomb"}}, {26, 25, 24}, {16, 17, 24, 25, 26}, 50 + 50 + 500 + 2 * 50},
        {"a line blaster given another line fires both lines",
         kBoard, {{24, "hor"}, {26, "vert"}}, {24, 25, 26}, join(kRow3, {2, 10, 18}), 500 + 50 + 500 + 5 * 50 + 3 * 50},
        // Each landing of the first bomb runs a pass of its own, so the refill starts while the
        // second flies: only the cells beside the second that nothing falls into are certain.
        {"a bomb reaching a bomb sets it off",
         kBoard, {{26, "bomb"}, {19, "bomb"}}, {24, 25, 26}, {11, 12, 17, 18, 19, 20, 24, 25, 26, 27, 28}, 0, false},
        {"a bomb among walls and a colour bomb has no target; the walk breaks the walls",
         {kBoard[0], kBoard[1], "1,2 1,1003 1,1003 1,1003 1,2 1,3 1,2 1,3", "1,1 1,1 1,1 1,1001 1,3 1,2 1,3 1,2"},
         {{26, "bomb"}}, {24, 25, 26}, {17, 18, 24, 25, 26}, 50 + 50 + 500 + 2 * 50},
        {"a colour bomb strikes every item of the chain's colour in view",
         {"1,1 1,3 1,2 1,3 1,2 1,3 1,2 1,3", "1,3 1,1 1,3 1,2 1,3 1,2 1,3 1,2", "1,2 1,3 1,2 1,3 1,1 1,3 1,2 1,3",
          "1,1001 1,1 1,1 1,1 1,1 1,2 1,3 1,2"},
         {{20, "vert"}}, {24, 25, 26, 27, 28}, {0, 4, 9, 12, 20, 24, 25, 26, 27, 28},
         1000 + 50 + 50 + 50 + 100 + 2 * 50 + 50 + 2 * 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new board, so points and moves start afresh and nothing is carried over
        // from the case before.
        startRows(c.rows, kAttrs);
        for (const auto& b : c.blasters) setBlaster(b.cell, b.kind);
        auto before = snapshot();
        drag(c.chain);
        ASSERT_TRUE(rest());
        const auto gone = removed(before);
        if (c.exact) {
            EXPECT_EQ(gone, c.removed);
            EXPECT_EQ(points(), c.points);
        } else {
            for (int i : c.removed) EXPECT_EQ(gone.count(i), 1u) << i;
        }
        // However many blasters are set off, the whole reaction costs one move of the twenty.
        EXPECT_EQ(moves(), 19);
        EXPECT_TRUE(Destroy::getInstance().blastersOnStage.empty());
    }
}

TEST_F(Blasters, ALineEndsSoonAfterItsLastHitAndSparesSpecials) {
    startRows({kBoard[0], kBoard[1], "1,2 1,3 1,1003 1,3 1,2 1,3 1,2 1,3", "1,1 1,1 1,1 1,1 1,1001 1,1 1,1004:b1 1,1"},
              kAttrs);
    setBlaster(26, ItemsCons::BLASTER_HORIZONTAL);
    auto before = snapshot();
    drag({24, 25, 26}, true);
    // The loop notes the frame on which a blaster is first seen running and stops on the first
    // frame without one. If the line never ended, frame would reach 400 and the limit of 20 below
    // would fail.
    int started = -1, frame = 0;
    for (; frame < 400; ++frame) {
        const bool running = Destroy::blastersRunning();
        if (running && started < 0) started = frame;
        if (!running && started >= 0) break;
        frames();
    }
    ASSERT_GE(started, 0);
    // Two seconds of flight would be 120 frames; the line is done once its row is cleared.
    EXPECT_LT(frame - started, 20);
    ASSERT_TRUE(rest());
    const auto gone = removed(before);
    for (int i : {24, 25, 26, 27, 29, 31}) EXPECT_EQ(gone.count(i), 1u) << i;
    // The colour bomb stays; the box beside a hidden item loses its last layer in the walk; the wall
    // above the chain breaks.
    EXPECT_EQ(gone.count(28), 0u);
    EXPECT_EQ(gone.count(30), 1u);
    EXPECT_EQ(gone.count(18), 1u);
}

TEST_F(Blasters, AHammerThatArrivesWhileEffectsRunIsResolvedByTheNextPass) {
    startRows(kBoard, kAttrs);
    setBlaster(26, ItemsCons::BLASTER_HORIZONTAL);
    auto before = snapshot();
    drag({24, 25, 26}, true);
    // The hammer has to land while the line is in flight, so the wait stops as soon as a blaster
    // runs.
    for (int i = 0; i < 60 && !Destroy::blastersRunning(); ++i) frames();
    ASSERT_TRUE(Destroy::blastersRunning());
    Destroy::start({cell(0)}, Destroy::BST_HAMMER);
    // The hammer hides its item at once, but the item leaves the board only in a later pass.
    EXPECT_FALSE(item(0)->visible());
    ASSERT_TRUE(rest());
    // The line clears row 3 and cell 0 is in row 0. Its item may fall when the column empties, but
    // only the hammer can remove it.
    EXPECT_EQ(removed(before).count(0), 1u);
}

TEST_F(Blasters, ABombWithoutTargetEndsInsideItsOwnStart) {
    // The five neighbours of 26 are walls (17, 18, 19) and colour bombs (25, 27), none of which a
    // bomb can target.
    startRows({kBoard[0], kBoard[1], "1,2 1,1003 1,1003 1,1003 1,2 1,3 1,2 1,3", "1,1 1,1001 1,1 1,1001 1,3 1,2 1,3 1,2"},
              kAttrs);
    setBlaster(26, ItemsCons::BLASTER_BOMB);
    // No chain is dragged here, so the item is hidden and marked as taken by selection by hand
    // before its blaster is created.
    cell(26)->Item()->setVisible(false);
    cell(26)->Item()->removeWith = Destroy::SELECT;
    Destroy::createNewBlaster(cell(26));
    // Done at once, and its pass already removed the bomb's cell.
    EXPECT_FALSE(Destroy::blastersRunning());
    EXPECT_EQ(cell(26)->Item(), nullptr);
    EXPECT_EQ(grid->sfxLayer->numChildren() > 0, true);  // the explosions and points it left
    ASSERT_TRUE(rest());
}

}  // namespace
