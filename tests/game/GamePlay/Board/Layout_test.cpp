/*
 * Checks where the board stands on the stage, its scale, the part that is clipped and the rows
 * that count as in play, for boards that fit and for boards taller than the nine-row window. A
 * test builds a level with start() and reads the planned values from the grid at once, then runs
 * settle() so that the scroll has ended before the resting position is checked. The expected
 * numbers follow from cells of 80 units, eight to a row. Tests that loop over cases dispose the
 * grid at the end of each pass, before the next start().
 */
#include "BoardFixture.h"

#include <cmath>
#include <optional>
#include <set>

#include "game/GamePlay/ItemsCons.h"
#include "platform/display/ViewMode.h"

using namespace tozzle;
using boardtest::BoardTest;
using boardtest::levelXml;
using boardtest::plainRows;

namespace {

class Layout : public BoardTest {
protected:
    // The rows of a board whose items lie in the part in play.
    std::set<int> rowsInZone() const {
        // A row counts as soon as one of its cells is in the zone, so a row only partly in play is
        // reported like a full one.
        std::set<int> rows;
        for (const auto& c : grid->gridCeils)
            if (ItemsCons::inActiveZone(c.get())) rows.insert(c->row());
        return rows;
    }
    // Both ends are included: rowRange(3, 11) holds nine rows.
    std::set<int> rowRange(int from, int to) const {
        std::set<int> rows;
        for (int r = from; r <= to; ++r) rows.insert(r);
        return rows;
    }
    void turn(int w, int h) {
        harness->stage().setStageWidth(w);
        harness->stage().setStageHeight(h);
        // The mode is set last, when width and height already have their new values, so a layout
        // run in answer to it sees the new stage. A square stage counts as landscape.
        harness->stage().setViewMode(h > w ? platform::ViewMode::PORTRAIT : platform::ViewMode::LANDSCAPE);
    }
};

struct LayoutCase {
    const char* name;
    int rows, stageW, stageH;
    // One scale serves both axes. startY is where the grid stands right after start(), finalY
    // where the scroll leaves it.
    double scale, startY, finalY, maxVisibleY, corection;
    std::optional<platform::Rectangle> clip;
};

// For the tall boards, with 12 rows at 1024 by 768 as the example: the board is 960 high with its
// pivot at 480, so the start at 280 puts its lower edge at 760, 8 above the stage bottom. The end
// at 264 puts that edge at 744, which is both maxVisibleY and the bottom of the clip (24 + 720).
// On the 600 by 800 stage the width decides: 592 / 640 = 0.925, and nine rows then take 666 units.
TEST_F(Layout, FitPivotWindowAndScrollRange) {
    const std::vector<LayoutCase> cases = {
        {"9 rows, landscape: centred", 9, 1024, 768, 1, 384, 384, 768, 0, std::nullopt},
        {"9 rows, portrait: centred", 9, 768, 1024, 1, 512, 512, 1024, 0, std::nullopt},
        {"9 rows on a low stage: fitted to its height", 9, 800, 600, 592.0 / 720, 300, 300, 600, 0, std::nullopt},
        {"10 rows, landscape: the 9-row window", 10, 1024, 768, 1, 360, 344, 744, 20, platform::Rectangle{0, 24, 1024, 720}},
        {"12 rows, landscape", 12, 1024, 768, 1, 280, 264, 744, 20, platform::Rectangle{0, 24, 1024, 720}},
        {"12 rows, portrait", 12, 768, 1024, 1, 536, 392, 872, 148, platform::Rectangle{0, 152, 768, 720}},
        {"12 rows on a low landscape stage", 12, 800, 600, 0.8, 208, 204, 588, 8, platform::Rectangle{0, 12, 800, 576}},
        {"12 rows on a narrow portrait stage", 12, 600, 800, 0.925, 348, 289, 733, 63, platform::Rectangle{0, 67, 600, 666}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeStage(c.stageW, c.stageH);
        start(levelXml(plainRows(c.rows)), 1);
        EXPECT_NEAR(grid->scaleX(), c.scale, 1e-9);
        EXPECT_NEAR(grid->scaleY(), c.scale, 1e-9);
        EXPECT_NEAR(grid->pivotX(), 320, 1e-9);
        // The pivot is the middle of the whole board, not of the window, so y is the height of the
        // board's centre on the stage.
        EXPECT_NEAR(grid->pivotY(), c.rows * 80 / 2.0, 1e-9);
        EXPECT_NEAR(grid->x(), c.stageW / 2.0, 1e-9);
        EXPECT_NEAR(grid->y(), c.startY, 1e-9);
        EXPECT_NEAR(grid->finalGridY, c.finalY, 1e-9);
        EXPECT_NEAR(grid->maxVisibleY, c.maxVisibleY, 1e-9);
        EXPECT_NEAR(grid->corection, c.corection, 1e-9);
        // Stops here when only one side has a clip, because the checks below dereference both.
        ASSERT_EQ(holder->clipRect().has_value(), c.clip.has_value());
        if (c.clip) {
            EXPECT_NEAR(holder->clipRect()->x, c.clip->x, 1e-9);
            EXPECT_NEAR(holder->clipRect()->y, c.clip->y, 1e-9);
            EXPECT_NEAR(holder->clipRect()->width, c.clip->width, 1e-9);
            EXPECT_NEAR(holder->clipRect()->height, c.clip->height, 1e-9);
        }
        ASSERT_TRUE(settle());
        EXPECT_NEAR(grid->y(), c.finalY, 1e-9);
        grid->dispose();
    }
}

TEST_F(Layout, ATallBoardScrollsFromItsLowStartAt250UnitsASecond) {
    // A wall in the top row aims the window at the top rows: 280 -> 504.
    auto rows = plainRows(12);
    rows[0] = "1,1003 1,* 1,* 1,* 1,* 1,* 1,* 1,*";
    start(levelXml(rows));
    EXPECT_NEAR(grid->y(), 280, 1e-9);
    // The ends of the scroll range: at 504 the board's top edge is at 504 - 480 = 24, the window's
    // top, and at 264 its bottom edge is at 744, the window's bottom.
    EXPECT_NEAR(grid->maxGridY, 504, 1e-9);
    EXPECT_NEAR(grid->minGridY, 264, 1e-9);
    EXPECT_NEAR(grid->finalGridY, 504, 1e-9);
    frames(1);  // the scroll starts on the first frame and moves from the next
    ASSERT_TRUE(grid->gridTween);
    frames(30);
    // Thirty frames make half a second, so the board has gone 125 of its 224 units and stands at
    // 405, with the scroll still running.
    EXPECT_NEAR(grid->y(), 280 + 250 * 0.5, 1e-6);
    ASSERT_TRUE(settle());
    EXPECT_NEAR(grid->y(), 504, 1e-9);
    EXPECT_FALSE(grid->gridTween);
}

TEST_F(Layout, TheTopmostWallStandsInTheWindowsSeventhRow) {
    struct Case {
        const char* name;
        int rows;
        int wallRow;  // -1: none
        double finalY;
    };
    // Row 7 starts 560 below the board's top, and the seventh window row starts at 24 + 480 = 504,
    // so the top edge must be at -56 and y at 424. One row further down means 80 less: row 11 asks
    // for 104 and is held at 264, row 2 asks for 824 and is held at 504.
    const std::vector<Case> cases = {
        {"no wall: the bottom rows", 12, -1, 264},
        {"wall in row 7: seventh window row", 12, 7, 424},
        {"wall near the bottom: as low as the range allows", 12, 11, 264},
        {"wall near the top: as high as the range allows", 12, 2, 504},
        {"9 rows with a wall stay centred", 9, 8, 384},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = plainRows(c.rows);
        if (c.wallRow >= 0) rows[c.wallRow] = "1,* 1,* 1,1003 1,* 1,* 1,* 1,* 1,*";
        start(levelXml(rows));
        EXPECT_NEAR(grid->finalGridY, c.finalY, 1e-9);
        // Only this case lies inside the range, so only here does the wall itself reach the
        // seventh row.
        if (c.wallRow == 7) {
            ASSERT_TRUE(settle());
            EXPECT_NEAR(item(7 * 8 + 2)->localToGlobal({0, 0}).y, 24 + 6 * 80, 1e-9);  // window top + 6 rows
        }
        grid->dispose();
    }
}

TEST_F(Layout, TheZoneInPlayIsTheWindowsRows) {
    struct Case {
        const char* name;
        int rows;
        bool lastColumnHoles;
        int wallRow;
        std::set<int> expected;
    };
    const std::vector<Case> cases = {
        {"9 rows: the whole board", 9, false, -1, rowRange(0, 8)},
        {"12 rows at the bottom", 12, false, -1, rowRange(3, 11)},
        {"12 rows at the top", 12, false, 0, rowRange(0, 8)},
        // A playable width of 7 columns moves the window; all of its 9 rows are in play.
        {"12 rows, 7 columns, at the top", 12, true, 0, rowRange(0, 8)},
        {"12 rows, 7 columns, at the bottom", 12, true, -1, rowRange(4, 11)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = plainRows(c.rows);
        // This replaces all the rows, so it has to come before the wall is written into one of
        // them.
        if (c.lastColumnHoles)
            for (auto& row : rows) row = "1,* 1,* 1,* 1,* 1,* 1,* 1,* 0,*";
        // Swaps the first three characters, which fits only while the row's first code is three
        // characters long, like "1,*".
        if (c.wallRow >= 0) rows[c.wallRow].replace(0, 3, "1,1003");
        start(levelXml(rows));
        ASSERT_TRUE(settle());
        EXPECT_EQ(rowsInZone(), c.expected);
        grid->dispose();
    }
}

TEST_F(Layout, TurningTheDeviceLaysTheBoardOutAgain) {
    start(levelXml(plainRows(12)));
    ASSERT_TRUE(settle());
    EXPECT_NEAR(grid->y(), 264, 1e-9);
    turn(768, 1024);
    // No frame runs between the turn and this check: the new layout must be in place at once, and
    // only the scroll to 392 takes time.
    EXPECT_NEAR(grid->y(), 536, 1e-9);  // back to the low start
    EXPECT_NEAR(grid->finalGridY, 392, 1e-9);
    ASSERT_TRUE(settle());
    EXPECT_NEAR(grid->y(), 392, 1e-9);
    EXPECT_NEAR(holder->clipRect()->y, 152, 1e-9);
}

TEST_F(Layout, ASpecialScrolledOutOfViewComesBackOnAFreeCell) {
    // The wall in the top row makes the board scroll down, taking the bottom row out of view.
    auto rows = plainRows(12, "1,2");
    rows[0] = "1,1003 1,2 1,2 1,2 1,2 1,2 1,2 1,2";
    rows[11] = "1,3 1,3 1,3 1,1001 1,3 1,3 1,3 1,3";
    start(levelXml(rows, R"(id="30" moves="20" scores="1:2:3" items="2:3")"));
    // Cell 90 is row 11, column 2, a colour 3 item that now carries a blaster; its right
    // neighbour, 91, is the colour bomb. Both are in play at the low start and out of play once
    // the board has scrolled to its top rows.
    item(90)->blaster = ItemsCons::BLASTER_HORIZONTAL;
    item(90)->updateItemSkin();
    ASSERT_TRUE(ItemsCons::inActiveZone(cell(90)));
    ASSERT_TRUE(settle());
    ASSERT_FALSE(ItemsCons::inActiveZone(cell(90)));
    frames(60);  // 1 s after the scroll: not yet
    EXPECT_EQ(item(90)->blaster, ItemsCons::BLASTER_HORIZONTAL);
    EXPECT_EQ(typeAt(91), ItemsCons::COLOR_BOMB);
    // 60 + 31 = 91 frames, one more than the 90 that make 1.5 s.
    frames(31);  // past 1.5 s
    EXPECT_EQ(item(90)->blaster, "");
    EXPECT_NE(typeAt(91), ItemsCons::COLOR_BOMB);
    // The bomb's old cell gets a colour from the level's own items list, which is 2:3 here.
    EXPECT_TRUE(typeAt(91) == 2 || typeAt(91) == 3) << typeAt(91);
    int blasters = 0, bombs = 0;
    for (const auto& c : grid->gridCeils) {
        if (!c->Item() || !ItemsCons::inActiveZone(c.get())) continue;
        // The blaster must come back on an item of its old colour, 3. The level was written with
        // no other blaster or bomb, so exactly one of each shows that they were moved, not lost or
        // doubled.
        if (c->Item()->blaster == ItemsCons::BLASTER_HORIZONTAL && c->Item()->itemType == 3) ++blasters;
        if (c->Item()->itemType == ItemsCons::COLOR_BOMB) ++bombs;
    }
    EXPECT_EQ(blasters, 1);
    EXPECT_EQ(bombs, 1);
}

TEST_F(Layout, TheShakeReturnsTheBoardHome) {
    start(levelXml(plainRows(9)));
    ASSERT_TRUE(settle());
    const double x = grid->x(), y = grid->y();
    grid->badabum();
    bool moved = false;
    for (int f = 0; f < 30; ++f) {
        frames(1);
        moved = moved || grid->x() != x || grid->y() != y;
        // The shake may push the board at most 8 units from home on either axis.
        EXPECT_LE(std::abs(grid->x() - x), 8);
        EXPECT_LE(std::abs(grid->y() - y), 8);
    }
    EXPECT_TRUE(moved);
    frames(20);
    // Compared exactly: even a tiny leftover offset would add up over repeated shakes.
    EXPECT_EQ(grid->x(), x);
    EXPECT_EQ(grid->y(), y);
}

TEST_F(Layout, CurrentInstanceNeverMakesABoard) {
    EXPECT_EQ(Grid::currentInstance(), nullptr);
    // Asked twice, because a first call that made a board would still return null and show up only
    // in the second.
    EXPECT_EQ(Grid::currentInstance(), nullptr);
    auto made = Grid::getInstance();
    EXPECT_EQ(Grid::currentInstance(), made);
    EXPECT_THROW(Grid(), std::logic_error);
    // Disposal also clears the shared instance, so the next test starts without a board.
    made->dispose();
    EXPECT_EQ(Grid::currentInstance(), nullptr);
}

}  // namespace
