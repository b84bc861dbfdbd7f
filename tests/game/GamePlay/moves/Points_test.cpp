/*
 * Checks what a finished move or booster adds to the score, the move count and the goal counters.
 * Each case builds a new board from text rows, so totals start afresh and can be compared
 * directly. Chains are drawn as touches and boosters go straight to the resolver, and both are
 * read only once the board is at rest. The last test checks that the resolver and the chain carry
 * nothing over into the next level.
 */
#include "MovesFixture.h"

#include <functional>

using namespace tozzle;
using movestest::kAttrs;
using movestest::kTop0;
using movestest::kTop1;
using movestest::MovesTest;

namespace {

class Points : public MovesTest {};

// Returns a pointer the cell still owns, null for an empty cell. Fetch it again after a move,
// since the item may be gone.
ItemSample* at(Grid& g, int index) { return g.gridCeils.at(index)->Item().get(); }

TEST_F(Points, ChainsObstaclesAndGoals) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<int> chain;
        int points, movesUsed, walls, grass, trees;
        std::function<void(Grid&)> check;
    };
    const std::vector<Case> cases = {
        {"three plain items", {kTop0, kTop1, kTop0, "1,1 1,1 1,1 1,2 1,3 1,2 1,3 1,2"}, {24, 25, 26}, 150, 1, 0, 0, 0, {}},
        {"the middle one on grass",
         {kTop0, kTop1, kTop0, "1,1 2,1 1,1 1,2 1,3 1,2 1,3 1,2"},
         {24, 25, 26},
         200,
         1,
         0,
         1,
         0,
         [](Grid& t) { EXPECT_EQ(t.gridCeils[25]->_ceilType, GridElement::PLAIN); }},
        {"ten plain items", {kTop0, kTop1, "1,2 1,3 1,2 1,3 1,2 1,3 1,1 1,1", "1,1 1,1 1,1 1,1 1,1 1,1 1,1 1,1"},
         {24, 25, 26, 27, 28, 29, 30, 31, 23, 22}, 1100, 1, 0, 0, 0, {}},
        {"a box of two beside three chain items loses one layer",
         {kTop0, "1,3 1,1 1,3 1,2 1,3 1,2 1,3 1,2", "1,1 1,1004:b2 1,1 1,3 1,2 1,3 1,2 1,3", kTop1},
         {16, 9, 18},
         300,
         1,
         0,
         0,
         0,
         [](Grid& t) {
             ASSERT_NE(at(t, 17), nullptr);
             // The box borders all three chain cells but drops only from b2 to b1. The chain is
             // worth 150 of the 300 points.
             EXPECT_EQ(at(t, 17)->itemModification, "b1");  // the hit mark is gone after the move
         }},
        {"an iced chain item keeps its item and spares the wall above it",
         {kTop0, kTop1, "1,2 1,1003 1,2 1,3 1,2 1,3 1,2 1,3", "1,1 1,1:i 1,1 1,2 1,3 1,2 1,3 1,2"},
         {24, 25, 26},
         150,
         1,
         0,
         0,
         0,
         [](Grid& t) {
             ASSERT_NE(at(t, 25), nullptr);
             EXPECT_EQ(at(t, 25)->itemType, 1);
             EXPECT_EQ(at(t, 25)->itemModification, "");
             // Wall 17 stands directly above 25, the iced cell, and borders no other chain cell. A
             // plain item at 25 would have broken it, as the next case shows.
             EXPECT_EQ(at(t, 17)->itemType, ItemsCons::STONE_WALL);
         }},
        {"an orthogonal wall breaks, a diagonal one does not",
         {kTop0, kTop1, "1,2 1,1003 1,2 1,1003 1,2 1,3 1,2 1,3", "1,1 1,1 1,1 1,2 1,3 1,2 1,3 1,2"},
         {24, 25, 26},
         200,  // 150 for the chain, 50 for the one orthogonal wall: 17 above 25
         1,
         1,
         0,
         0,
         [](Grid& t) { EXPECT_EQ(at(t, 19)->itemType, ItemsCons::STONE_WALL); }},
        {"a can waters the tree of its colour; a second can stays",
         {kTop0, kTop1, kTop0, "1,1:k 1,1:t 1,1:k 1,1 1,3 1,2 1,3 1,2"},
         {24, 25, 26, 27},
         250,
         1,
         0,
         0,
         1,
         [](Grid& t) {
             ASSERT_NE(at(t, 25), nullptr);
             EXPECT_EQ(at(t, 25)->itemModification, "");  // grown back into a plain item
             ASSERT_NE(at(t, 26), nullptr);
             // One can was enough for the single tree, so this one keeps its mark. The 250 points
             // equal those of four plain items.
             EXPECT_EQ(at(t, 26)->itemModification, "k");
         }},
        {"a chain of two is dropped", {kTop0, kTop1, kTop0, "1,1 1,1 1,2 1,3 1,2 1,3 1,2 1,3"}, {24, 25}, 0, 0, 0, 0, 0,
         [](Grid& t) {
             EXPECT_EQ(at(t, 24)->itemType, 1);
             EXPECT_TRUE(at(t, 24)->visible());
         }},
        {"seven earn a line blaster along the last step",
         {kTop0, kTop1, kTop0, "1,1 1,1 1,1 1,1 1,1 1,1 1,1 1,2"},
         {24, 25, 26, 27, 28, 29, 30},
         600,
         1,
         0,
         0,
         0,
         [](Grid& t) {
             // Counts over the whole board because the blaster may have fallen from where it was
             // made. The last step, 29 to 30, runs along the row, hence the horizontal kind.
             int blasters = 0;
             for (const auto& c : t.gridCeils)
                 if (c->Item() && !c->Item()->blaster.empty()) {
                     ++blasters;
                     EXPECT_EQ(c->Item()->blaster, ItemsCons::BLASTER_HORIZONTAL);
                 }
             EXPECT_EQ(blasters, 1);
             EXPECT_TRUE(t.createItemBoofer.empty());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startRows(c.rows, kAttrs);
        drag(c.chain);
        ASSERT_TRUE(rest());
        // The tree grows back for 1.2 s after the move.
        frames(90);
        // The grown tree can need another settling, so the board must rest again before the
        // counters are read.
        ASSERT_TRUE(rest());
        EXPECT_EQ(points(), c.points);
        EXPECT_EQ(moves(), 20 - c.movesUsed);
        EXPECT_EQ(grid->gridData->breakWalls(), c.walls);
        EXPECT_EQ(grid->gridData->breakGrass(), c.grass);
        EXPECT_EQ(grid->gridData->wateringTrees(), c.trees);
        // The longest line counts drawn cells even when the chain is dropped: the pair that scores
        // 0 still gives 2.
        EXPECT_EQ(grid->maxLine, static_cast<int>(c.chain.size()));
        // Cases without a check hold an empty function, and calling that would throw.
        if (c.check) c.check(*grid);
    }
}

TEST_F(Points, BoostersScoreAndCostNoMove) {
    struct Case {
        const char* name;
        const char* code;
        // The reason decides how hard the same target is hit: on an iced item the hammer takes
        // only the ice for 50, while the tractor takes ice and item for 100.
        const char* reason;
        int points, walls;
        bool stays;
    };
    const std::vector<Case> cases = {
        {"hammer on a wall", "1,1003", Destroy::BST_HAMMER, 50, 1, false},
        {"tractor on an iced item", "1,1:i", Destroy::BST_TRACTOR, 100, 0, false},
        {"hammer on an iced item", "1,1:i", Destroy::BST_HAMMER, 50, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startRows({kTop0, kTop1, std::string(c.code) + " 1,2 1,3 1,2 1,3 1,2 1,3 1,2", kTop1}, kAttrs);
        auto before = snapshot();
        // Cell 16 is the first of the third row, where the case's code was placed. The snapshot
        // has to come before this call, as removed() compares against it.
        Destroy::start({cell(16)}, c.reason);
        ASSERT_TRUE(rest());
        EXPECT_EQ(points(), c.points);
        EXPECT_EQ(moves(), 20);
        EXPECT_EQ(grid->gridData->breakWalls(), c.walls);
        EXPECT_EQ(removed(before).count(16), c.stays ? 0u : 1u);
        if (c.stays) {
            EXPECT_EQ(item(16)->itemModification, "");
        }
    }
}

TEST_F(Points, TheRunningValueAndItsGrassBonus) {
    // Chain values 50 x (1 + k / 3); the grass bonus is a flat 50, doubled values on the
    // level's end are not.
    struct Case {
        int length;
        int points;
    };
    // With k counted from 0 and whole division, cells 0 to 2 give 50 each, 3 to 5 give 100 and 6
    // to 8 give 150. Seven cells make 150 + 300 + 150 = 600.
    for (const Case& c : std::vector<Case>{{3, 150}, {4, 250}, {6, 450}, {7, 600}, {8, 750}}) {
        // Fills one row with the chain's colour first and another after it, so the length can't
        // exceed 8.
        std::string row;
        for (int i = 0; i < 8; ++i) row += std::string(i ? " " : "") + (i < c.length ? "1,1" : "1,2");
        startRows({kTop0, kTop1, kTop0, row}, kAttrs);
        std::vector<int> chain;
        for (int i = 0; i < c.length; ++i) chain.push_back(24 + i);
        drag(chain);
        ASSERT_TRUE(rest());
        EXPECT_EQ(points(), c.points) << c.length;
    }
}

}  // namespace

namespace {

TEST_F(Points, OneResolverAndOneChainPerLevel) {
    startRows({kTop0, kTop1, kTop0, kTop1}, kAttrs);
    Destroy& first = Destroy::getInstance();
    EXPECT_EQ(&first, &Destroy::getInstance());
    try {
        Destroy second;
        // Reached only if the constructor didn't throw; without it the test would pass silently.
        ADD_FAILURE() << "a second resolver was made";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Grid... use getInstance()");
    }
    // Leaves something behind in both the resolver and the chain, so the checks after the restart
    // can't pass just because they were empty all along.
    first.grassDelayRemove.push_back(cell(0));
    RemoveManager::getInstance().add(cell(0));
    // The next level starts with a fresh resolver and an empty chain.
    startRows({kTop0, kTop1, kTop0, kTop1}, kAttrs);
    // Asks for the instance again, because the reference taken above belongs to the previous
    // level.
    EXPECT_TRUE(Destroy::getInstance().grassDelayRemove.empty());
    EXPECT_EQ(RemoveManager::getInstance().count(), 0);
}

}  // namespace
