/*
 * Checks the links that are set up between cells when a level starts: the neighbour lists, the
 * single links by direction, the top and bottom rows and the generator flags. Small boards with
 * holes are used, and cells are compared by their index, row * 8 + column. Nothing moves in these
 * tests, so no frames are run.
 */
#include "BoardFixture.h"

#include "game/GamePlay/NeighborManager.h"

using namespace tozzle;
using boardtest::BoardTest;
using boardtest::levelXml;

namespace {

// 0 marks a hole.
const std::vector<std::string> kHoles = {
    "1,1 1,1 0,* 1,1 1,1 1,1 1,1 1,1",
    "1,1 0,* 1,1 1,1 1,1 1,1 1,1 0,*",
    "0,* 1,1 1,1 1,1 1,1 1,1 1,1 1,1",
};

// A missing link becomes -1, so links can be compared with the plain numbers in the table.
int indexOf(const GridElement* cell) { return cell ? cell->_id : -1; }

// Keeps the order of the list, so the comparisons below also check that order, which is by rising
// index.
std::vector<int> ids(const std::vector<GridElement*>& cells) {
    std::vector<int> out;
    for (auto* c : cells) out.push_back(c->_id);
    return out;
}

class Neighbours : public BoardTest {};

TEST_F(Neighbours, ListsAndLinksAroundHoles) {
    start(levelXml(kHoles), 1, false);
    struct Case {
        int cell;
        std::vector<int> neighbors;
        int top, bottom, left, right, topLeft, topRight;
    };
    // Cell 10 is row 1, column 2. Of the eight cells around it, 2 and 9 are holes, which leaves
    // six in the list and no link to the top or the left.
    const std::vector<Case> cases = {
        {0, {1, 8}, -1, 8, -1, 1, -1, -1},
        {9, {0, 1, 8, 10, 17, 18}, -1, -1, -1, -1, -1, -1},  // a hole has a list but no links
        {10, {1, 3, 11, 17, 18, 19}, -1, 18, -1, 11, 1, 3},
        {11, {3, 4, 10, 12, 18, 19, 20}, 3, 19, 10, 12, -1, 4},
        {17, {8, 10, 18}, -1, -1, -1, 18, 8, 10},
        {23, {14, 22}, -1, -1, 22, -1, 14, -1},
        {7, {6, 14}, -1, -1, 6, -1, -1, -1},
    };
    for (const auto& c : cases) {
        const GridElement* e = cell(c.cell);
        EXPECT_EQ(ids(e->neighbors), c.neighbors) << "cell " << c.cell;
        EXPECT_EQ(indexOf(e->topCeil), c.top) << "cell " << c.cell;
        EXPECT_EQ(indexOf(e->bottomCeil), c.bottom) << "cell " << c.cell;
        EXPECT_EQ(indexOf(e->leftCeil), c.left) << "cell " << c.cell;
        EXPECT_EQ(indexOf(e->rightCeil), c.right) << "cell " << c.cell;
        EXPECT_EQ(indexOf(e->topLeftCeil), c.topLeft) << "cell " << c.cell;
        EXPECT_EQ(indexOf(e->topRightCeil), c.topRight) << "cell " << c.cell;
    }
    for (const auto& c : grid->gridCeils)
        for (const auto* n : c->neighbors) EXPECT_TRUE(n->isPlayable()) << "hole " << n->_id << " listed by " << c->_id;
}

TEST_F(Neighbours, RowsAndGenerators) {
    start(levelXml(kHoles), 1, false);
    // Holes are left out of both rows: 2 is missing at the top and 16 at the bottom.
    EXPECT_EQ(ids(grid->topRow), (std::vector<int>{0, 1, 3, 4, 5, 6, 7}));
    EXPECT_EQ(ids(grid->lastRow), (std::vector<int>{17, 18, 19, 20, 21, 22, 23}));
    for (const auto& c : grid->gridCeils)
        EXPECT_EQ(c->_generator, c->row() == 0 && c->isPlayable()) << "cell " << c->_id;
}

TEST_F(Neighbours, BottomRowOfHolesLeavesNoLastRow) {
    start(levelXml({"1,1 1,1 1,1 1,1 1,1 1,1 1,1 1,1", "0,* 0,* 0,* 0,* 0,* 0,* 0,* 0,*"}), 1, false);
    // The row above does not stand in for a bottom row of holes; the list stays empty.
    EXPECT_TRUE(grid->lastRow.empty());
    EXPECT_EQ(grid->topRow.size(), 8u);
}

TEST_F(Neighbours, TopRowOfHolesHasNoGenerator) {
    start(levelXml({"0,* 0,* 0,* 0,* 0,* 0,* 0,* 0,*", "1,1 1,1 1,1 1,1 1,1 1,1 1,1 1,1"}), 1, false);
    // Row 1 is the first with playable cells, yet it gets no generator: only row 0 can have them.
    for (const auto& c : grid->gridCeils) EXPECT_FALSE(c->_generator) << c->_id;
    // getTopRow looks at the grid's top row, holes included: it has no playable cell.
    EXPECT_TRUE(grid->topRow.empty());
}

}  // namespace
