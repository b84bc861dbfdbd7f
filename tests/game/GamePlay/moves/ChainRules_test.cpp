/*
 * Checks how a chain is drawn: which cell may follow another, what a step back undoes, which cells
 * dim, and which marks show what the blasters will hit. Most tests call beginSelect through
 * draw(), which never releases, so the chain stays in RemoveManager to be inspected; some fill
 * RemoveManager directly. That chain and the dimming outlive a drawing, so a test that draws
 * several chains on one board clears both in between.
 */
#include "MovesFixture.h"

#include "game/GamePlay/Selector.h"
#include "game/Services/SoundService.h"

using namespace tozzle;
using movestest::MovesTest;

namespace {

// Row 0: red red bomb blue box wall key bomb; row 1: red blue red blue red blue red blue;
// rows 2 and 3: a grass cell, an iced item, the rest colour 3 and 4.
const std::vector<std::string> kMixed = {
    "1,1 1,1 1,1001 1,2 1,1004:b1 1,1003 1,1002 1,1001",
    "1,1 1,2 1,1 1,2 1,1 1,2 1,1 1,2",
    "1,3 1,3 1,3 2,4 1,4:i 1,4 1,4 1,3",
    "1,3 1,3 1,3 1,3 1,1002 1,1003 1,4 1,3",
};

class ChainRules : public MovesTest {
protected:
    // The base set-up loads the art that startRows needs, so it has to run first.
    void SetUp() override {
        MovesTest::SetUp();
        startRows(kMixed, R"(id="1" moves="20" scores="100:200:300" items="1:2:3:4")");
    }
    // Cells go in without any rule being asked, so a case can start from a chain that a finger
    // could not draw. The old chain is cleared first, as RemoveManager is shared.
    void chainOf(const std::vector<int>& cells) {
        RemoveManager::getInstance().resset();
        for (int i : cells) RemoveManager::getInstance().add(cell(i));
    }
};

TEST_F(ChainRules, WhatMayFollow) {
    struct Case {
        const char* rule;
        std::vector<int> chain;
        int next;
        bool yes;
    };
    // Only the kinds and colours count here, not distance: 8 is accepted after 2 although it lies
    // two columns away. Neighbourhood is tested with the drawing steps.
    const std::vector<Case> cases = {
        {"a box never follows", {3}, 4, false},
        {"a second colour bomb is refused", {2, 1}, 7, false},
        {"no colour bomb after a box", {4}, 2, false},
        {"no colour bomb after a wall", {5}, 7, false},
        {"a wall never follows", {1}, 5, false},
        {"a key never follows", {1}, 6, false},
        {"no colour bomb after a key", {6}, 7, false},
        {"a colour bomb follows a colour", {3}, 2, true},
        {"after the bomb, the chain's colour", {0, 2}, 8, true},
        {"after the bomb, not another colour", {0, 2}, 9, false},
        {"a bomb first: any colour", {2}, 3, true},
        {"the same colour", {0}, 1, true},
        {"another colour", {0}, 3, false},
        {"blasters are items of their colour", {0}, 8, true},
    };
    // Set before the loop, so cell 8 is a blaster in both cases that ask for it, and it still
    // counts as red.
    setBlaster(8, ItemsCons::BLASTER_HORIZONTAL);
    for (const auto& c : cases) {
        chainOf(c.chain);
        EXPECT_EQ(grid->checkForPush(cell(c.next)), c.yes) << c.rule;
    }
}

TEST_F(ChainRules, DrawingSteps) {
    struct Case {
        const char* what;
        std::vector<int> touched;
        std::vector<int> chain;
    };
    // A refused cell does not end the chain: in the first case blue 3 is turned away and red 10,
    // just below the colour bomb, still joins. In the second the bomb comes first, 3 makes the
    // chain blue, and red 10 is refused.
    const std::vector<Case> cases = {
        {"red, red, colour bomb, then red only", {0, 1, 2, 3, 10}, {0, 1, 2, 10}},
        {"colour bomb first, then blue goes on in blue", {2, 3, 11, 10}, {2, 3, 11}},
        {"a box first cannot grow", {4, 3}, {4}},
        {"a wall first cannot grow", {5, 4, 6}, {5}},
        {"a key first cannot grow", {6, 7}, {6}},
        {"back onto the penultimate cell drops the last", {0, 1, 8, 1}, {0, 1}},
        {"back onto an earlier cell changes nothing", {0, 1, 10, 0}, {0, 1, 10}},
        {"the last cell again changes nothing", {0, 1, 1}, {0, 1}},
        {"a cell that is no neighbour is not hit", {0, 16}, {0}},
    };
    for (const auto& c : cases) {
        RemoveManager::getInstance().resset();
        // Clearing the chain does not replace this call: cells dimmed by the case before would
        // still refuse to join.
        Selector::blockAnotherItems(false);
        draw(c.touched);
        EXPECT_EQ(chain(), c.chain) << c.what;
    }
}

// The bomb takes its colour from either side: from the item after it when it starts the chain,
// from the items before it when it comes later.
TEST_F(ChainRules, ColourBombTakesTheColourOfTheChain) {
    draw({2, 3, 11});
    EXPECT_EQ(item(2)->explodeColor, 2);
    RemoveManager::getInstance().resset();
    Selector::blockAnotherItems(false);
    // Zeroed by hand, so that the 1 below can only come from the second chain.
    item(2)->explodeColor = 0;
    draw({0, 1, 2});
    EXPECT_EQ(item(2)->explodeColor, 1);
    // A step back keeps the colour it had.
    draw({1});
    EXPECT_EQ(chain(), (std::vector<int>{0, 1}));
    EXPECT_EQ(item(2)->explodeColor, 1);
}

// The centre of cell 0 is half a cell from the left edge. A point 0.49 further is a hit, and one
// exactly 0.5 further is not, so the limit itself is outside.
TEST_F(ChainRules, APointHitsTheNearestCellWithinHalfACell) {
    const double c = grid->gridCeilSize;
    grid->beginSelect({c * 0.5 + c * 0.49, c * 0.5});  // just inside cell 0
    EXPECT_EQ(chain(), (std::vector<int>{0}));
    RemoveManager::getInstance().resset();
    grid->beginSelect({c * 0.5 + c * 0.5, c * 0.5});  // the corner between 0 and 1: nearer neither, closer than half to none
    EXPECT_TRUE(chain().empty());
}

TEST_F(ChainRules, DrawingSoundsAndDirections) {
    struct Case {
        int length;
        int back;
        const char* sound;
    };
    // The number is the chain's length less the steps back, held at 14. Length 16 with 2 back
    // gives 14, which shows that the subtraction comes before the limit; the other order would
    // give 12.
    for (const Case& c : std::vector<Case>{{0, 0, "snd_el_select0"}, {6, 0, "snd_el_select6"}, {14, 0, "snd_el_select14"},
                                           {15, 0, "snd_el_select14"}, {16, 2, "snd_el_select14"}, {5, 2, "snd_el_select3"},
                                           {14, 2, "snd_el_select12"}}) {
        RemoveManager::getInstance().resset();
        // Past eight the same cells of row 0 are added again; the sounds above number 8 rely on
        // repeats being counted.
        for (int i = 0; i < c.length; ++i) RemoveManager::getInstance().add(cell(i % 8));
        EXPECT_EQ(grid->getSoundForSelect(c.back).key(), c.sound) << c.length << " back " << c.back;
    }
    struct Step {
        int from, to;
        const char* direction;
    };
    // Only the last two cells decide, and either order gives the same answer: one row is hor, one
    // column is vert, anything else is diag.
    for (const Step& s : std::vector<Step>{{9, 10, "hor"}, {10, 9, "hor"}, {9, 17, "vert"}, {17, 9, "vert"},
                                           {9, 18, "diag"}, {9, 0, "diag"}}) {
        chainOf({s.from, s.to});
        EXPECT_EQ(grid->getLastDirection(), s.direction) << s.from << "->" << s.to;
    }
}

TEST_F(ChainRules, OtherColoursDimWhileDrawingAndBrightenOnRelease) {
    draw({16, 17});  // colour 3
    for (int i : {0, 1, 3, 9, 22}) EXPECT_FALSE(cell(i)->selectable()) << i;
    // Specials, an iced item and an item on grass stay bright, and so does the chain's colour.
    for (int i : {2, 4, 5, 6, 19, 20, 28, 29, 16, 18}) EXPECT_TRUE(cell(i)->selectable()) << i;
    // A dimmed cell cannot join, even as the chain's colour would allow a bomb.
    draw({9});
    EXPECT_EQ(chain(), (std::vector<int>{16, 17}));
    // draw() never lifts the finger, so the brightening that goes with a release is called
    // directly.
    Selector::blockAnotherItems(false);
    for (const auto& c : grid->gridCeils) EXPECT_TRUE(c->selectable());
}

// Both halves use cells of colour 3 that touch, so colour and distance would allow the join. First
// 17 is refused because the cell under it is empty; a frame later its item already belongs to 25
// but is still falling, and is refused there.
TEST_F(ChainRules, AnItemThatFallsOrIsAboutToCannotJoin) {
    clear(25);  // cell 17 above will fall into it
    draw({16, 17});
    EXPECT_EQ(chain(), (std::vector<int>{16}));
    frames();  // now it falls
    ASSERT_TRUE(cell(25)->Item()->onTweenDown);
    RemoveManager::getInstance().resset();
    Selector::blockAnotherItems(false);
    draw({24, 25});
    EXPECT_EQ(chain(), (std::vector<int>{24}));
}

TEST_F(ChainRules, TouchesAreRefusedOnceTheLevelHasEnded) {
    grid->END_GAME = true;
    // The finger stays down, so an empty chain means that the touches were refused and not that a
    // release cleared them.
    drag({16, 17, 18}, false);
    EXPECT_TRUE(chain().empty());
    EXPECT_FALSE(grid->startSelect);
}

TEST_F(ChainRules, PreviewMarksWhatTheChainsBlastersWillHit) {
    // A horizontal blaster in the chain (not last) fires from the chain's end: its row is marked.
    setBlaster(16, ItemsCons::BLASTER_HORIZONTAL);
    draw({16, 17, 25});
    // The last item only refers to the cell the blaster came from, so the marks lie in row 3,
    // where the chain ends, and not in row 2, where the blaster stands.
    EXPECT_EQ(item(25)->transferedBlaster, cell(16));
    for (int i : {24, 26, 27, 30}) EXPECT_TRUE(ItemSelector::isMarked(cell(i))) << i;
    for (int i : {19, 20, 21, 22, 23}) EXPECT_FALSE(ItemSelector::isMarked(cell(i))) << i;
    EXPECT_FALSE(ItemSelector::isMarked(cell(28)));  // a key is passed over
    // A step back drops the hand-over and its marks.
    draw({17});
    EXPECT_EQ(item(25)->transferedBlaster, nullptr);
    EXPECT_FALSE(ItemSelector::isMarked(cell(24)));
}

// The hand-over from 16 meets a blaster of the same direction on 17. Two vertical lines there
// would cover the same column, so one is turned and row 2 is marked as well.
TEST_F(ChainRules, TwoVerticalBlastersEndingOnOneMarkItsRowAndColumnWithTheCrossedMark) {
    setBlaster(16, ItemsCons::BLASTER_VERTICAL);
    setBlaster(17, ItemsCons::BLASTER_VERTICAL);
    draw({16, 17});
    EXPECT_NE(item(17)->reverseBlaster, nullptr);  // the horizontal crossed mark
    EXPECT_TRUE(ItemSelector::isMarked(cell(1)));   // its column
    EXPECT_TRUE(ItemSelector::isMarked(cell(23)));  // its row
}

// The blaster on red cell 1 is outside the chain of 3 and 2, so it must not be handed to the bomb.
TEST_F(ChainRules, AColourBombWithAColourMarksEveryItemOfItAndHandsNothingOver) {
    setBlaster(1, ItemsCons::BLASTER_VERTICAL);
    draw({3, 2});
    ASSERT_EQ(item(2)->explodeColor, 2);
    for (int i : {3, 9, 11, 13, 15}) EXPECT_TRUE(ItemSelector::isMarked(cell(i))) << i;
    EXPECT_FALSE(ItemSelector::isMarked(cell(0)));
    for (const auto& c : grid->gridCeils) {
        if (c->Item()) {
            EXPECT_EQ(c->Item()->transferedBlaster, nullptr);
        }
    }
}

}  // namespace
