/*
 * Plays whole levels from the level file through start, rest, removal, refill and disposal, and
 * compares the board with the level's cell codes. The fixed seed passed to start() makes the
 * random items repeatable. The tests share expectCellsMatchTheLevel(), which needs a board at
 * rest, so settle() comes before it. Disposal is tested too, since state left behind by one level
 * would show in the next.
 */
#include "BoardFixture.h"

#include <algorithm>

#include "game/GamePlay/ItemsCons.h"

using namespace tozzle;
using boardtest::BoardTest;
using boardtest::kLevels60;
using boardtest::levelFromFile;

namespace {

class LevelStart : public BoardTest {
protected:
    std::vector<int> types() const {
        std::vector<int> out;
        // An empty cell is recorded as 0, so the list keeps one entry for each cell and two boards
        // can be compared by position.
        for (const auto& c : grid->gridCeils) out.push_back(c->Item() ? c->Item()->itemType : 0);
        return out;
    }
    // Every cell against its code: holes empty, fixed items as written, random ones from
    // the level's colours; every item at rest in its own cell.
    void expectCellsMatchTheLevel(bool firstItems) const {
        const GridData& d = *grid->gridData;
        // The level lists its colours as text; they are turned into numbers to be compared with
        // itemType.
        std::vector<int> colours;
        for (const auto& c : d.itemInGame) colours.push_back(GridData::toInt(c));
        for (const auto& c : grid->gridCeils) {
            SCOPED_TRACE("cell " + std::to_string(c->_id) + " " + d.cellsData[c->_id]);
            if (d.getCellType(c->_id) == GridElement::HOLE) {
                EXPECT_EQ(c->Item(), nullptr);
                EXPECT_EQ(c->gridTexture, nullptr);
                continue;
            }
            // A failure here leaves only this helper, not the test that called it.
            ASSERT_NE(c->Item(), nullptr);
            const ItemSample& it = *c->Item();
            auto [part, modification] = d.getItemTypeInCell(c->_id);
            const bool written = part != "*";
            // A missing modification and an empty one mean the same: the item is free to fall.
            const bool fixed = !modification.value_or("").empty();
            const bool isColour = std::find(colours.begin(), colours.end(), it.itemType) != colours.end();
            if (fixed) {
                // Fixed items never move.
                EXPECT_EQ(it.itemModification, *modification);
                if (written) {
                    EXPECT_EQ(it.itemType, GridData::toInt(part));
                } else {
                    EXPECT_TRUE(isColour) << it.itemType;
                }
            } else if (firstItems && written) {
                // Before the first removal no item has had a gap to fall into, so a written item
                // must still be in its own cell.
                EXPECT_EQ(it.itemType, GridData::toInt(part));
                EXPECT_EQ(it.itemModification, "");
            } else {
                // A random colour, or a falling special that stayed where it was written.
                EXPECT_TRUE(isColour || (written && it.itemType == GridData::toInt(part))) << it.itemType;
                EXPECT_EQ(it.itemModification, "");
            }
            // The link back to the cell must follow the item on each fall, and position, scale and
            // falling flag must all have been put back to rest.
            EXPECT_EQ(it._ceil, c.get());
            EXPECT_EQ(it.x(), c->_xTexture);
            EXPECT_EQ(it.y(), c->_yTexture);
            EXPECT_EQ(it.scaleY(), 1);
            EXPECT_FALSE(it.onTweenDown);
            EXPECT_EQ(it.parent(), grid->itemLayer.get());
        }
    }
};

TEST_F(LevelStart, ALevelFromTheFileComesToRestAsWritten) {
    // The art is loaded for the draw check at the end of this test; the other tests here do
    // without it.
    loadBoardArt();
    start(levelFromFile(kLevels60, 45), 11);
    EXPECT_EQ(grid->gridData->levelId(), 45);
    EXPECT_EQ(grid->gridData->rowCount(), 10);
    ASSERT_TRUE(settle());
    expectCellsMatchTheLevel(true);
    EXPECT_NEAR(grid->y(), grid->finalGridY, 1e-9);
    // The topmost wall (row 6) in the window's seventh row, within the scroll range.
    EXPECT_GE(grid->finalGridY, grid->minGridY);
    EXPECT_LE(grid->finalGridY, grid->maxGridY);
    harness->step(1);
    EXPECT_GT(harness->engine().lastDrawCalls(), 0);
}

TEST_F(LevelStart, AfterRemovalsTheBoardRefillsAndRests) {
    start(levelFromFile(kLevels60, 45), 11);
    ASSERT_TRUE(settle());
    // A chain's worth of plain items taken off, as a resolved move leaves them.
    for (int i : {16, 17, 18, 25, 27, 9, 1}) clear(i);
    ASSERT_TRUE(settle());
    // With false, because the falls have carried written colours to other cells. Cells 1, 9, 17
    // and 25 are the top four of column 1, so that column has to refill through several rows.
    expectCellsMatchTheLevel(false);
    EXPECT_TRUE(grid->lastStat);
    EXPECT_FALSE(grid->END_GAME);
}

TEST_F(LevelStart, TheSameSeedReplaysTheSameBoardWhateverCameBefore) {
    start(levelFromFile(kLevels60, 45), 21);
    ASSERT_TRUE(settle());
    const auto first = types();
    grid->dispose();
    holder->removeFromParent(true);

    // Another level and another seed use up random numbers and change the board, so anything that
    // outlives dispose() would make the third board differ from the first.
    start(levelFromFile(kLevels60, 3), 99);  // another level in between, played a little
    ASSERT_TRUE(settle());
    clear(4);
    ASSERT_TRUE(settle());
    grid->dispose();
    holder->removeFromParent(true);
    EXPECT_EQ(Grid::currentInstance(), nullptr);

    start(levelFromFile(kLevels60, 45), 21);
    ASSERT_TRUE(settle());
    EXPECT_EQ(types(), first);
    EXPECT_FALSE(grid->END_GAME);
    // Score and waiting rewards must start afresh as well, not only the items.
    EXPECT_EQ(grid->gridData->points(), 0);
    EXPECT_TRUE(grid->createItemBoofer.empty());
}

TEST_F(LevelStart, DisposalStopsEveryBoardAnimation) {
    start(levelFromFile(kLevels60, 45), 3);
    frames(2);
    // Emptying a cell in the top row gets a refill going, so the board is disposed in the middle
    // of its animations.
    clear(3);
    frames(2);
    // Kept in a local so that its clock can still be read after the grid is disposed.
    auto juggler = grid->gameplayJuggler;
    ASSERT_NE(juggler, nullptr);
    const double before = juggler->elapsedTime();
    grid->dispose();
    holder->removeFromParent(true);
    frames(30);
    EXPECT_EQ(juggler->elapsedTime(), before);  // no longer on the shared clock
    EXPECT_EQ(Grid::currentInstance(), nullptr);
}

}  // namespace
