// The tractor's run on a seeded board: which cells of the chosen rows it clears, what it
// leaves, the grass it takes, the blasters it sets off, and its 2 s on the board's clock.
#include "MovesFixture.h"

#include <functional>

#include "game/GamePlay/Actions/Tractor.h"
#include "game/Ui/gameplay/controls/BoostersControl.h"

using namespace tozzle;
using movestest::kAttrs;
using movestest::kTop0;
using movestest::kTop1;
using movestest::MovesTest;

namespace {

class TractorRun : public MovesTest {
protected:
    // The bar's sweep for the target, then the run to its end; true when it ended.
    // A board with a cell nothing can refill never rests: it is only stepped on.
    bool run(int target, bool settles = true) {
        Tractor::Sweep sweep{cell(target), BoostersControl::select3Rows(cell(target))};
        ended = false;
        auto tractor = Tractor::create(sweep, [this] { ended = true; });
        if (!tractor) return false;
        grid->addChild(tractor);
        for (int i = 0; i < 400 && !ended; ++i) frames();
        if (!settles) frames(120);
        return ended && (!settles || rest());
    }
    std::set<int> range(int from, int to) const {
        std::set<int> out;
        for (int i = from; i <= to; ++i) out.insert(i);
        return out;
    }
    bool ended = false;
};

TEST_F(TractorRun, ClearsTheChosenRowsAndLeavesWhatItMayNot) {
    const std::string holes = "0,* 0,* 0,* 0,* 0,* 0,* 0,* 0,*";
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int target;
        std::set<int> gone, stay;  // cells of the snapshot
        int points, walls;
        std::function<void(Grid&)> prepare, check;
        bool settles = true;
    };
    const std::vector<Case> cases = {
        {"a middle row: its row and both neighbours", {kTop0, kTop1, kTop0, kTop1}, 16, range(8, 31), range(0, 7),
         24 * 50, 0, {}, {}},
        {"the top row: two rows", {kTop0, kTop1, kTop0, kTop1}, 3, range(0, 15), range(16, 31), 16 * 50, 0, {}, {}},
        {"holes below: that side is not taken, nor the row beyond", {kTop0, kTop1, holes, kTop0}, 12, range(0, 15),
         range(24, 31), 16 * 50, 0, {}, {}},
        {"keys, trees and cans stay; a wall and a three-layer box go whole",
         {kTop0, "1,2 1,2:t 1,3:k 1,1002 1,1003 1,1004:b3 1,3 1,2", kTop0, kTop1},
         14,
         {8, 12, 13, 14, 15, 16, 23},
         {9, 10, 11},
         0,
         1,
         {},
         [](Grid& g) { EXPECT_EQ(g.gridCeils[9]->Item()->itemModification, "t"); }},
        {"a colour bomb on grass stays and its grass scores after the run",
         {kTop0, kTop1, "2,1001 1,2 1,3 1,2 1,3 1,2 1,3 1,2", kTop1},
         17,
         range(9, 15),
         {16},
         23 * 50 + 50,
         0,
         {},
         [](Grid& g) {
             EXPECT_EQ(g.gridCeils[16]->_ceilType, GridElement::PLAIN);
             int bombs = 0;  // it has fallen into the emptied row below
             for (const auto& cell : g.gridCeils) bombs += cell->Item() && cell->Item()->itemType == ItemsCons::COLOR_BOMB;
             EXPECT_EQ(bombs, 1);
             EXPECT_EQ(g.gridData->breakGrass(), 1);
         }},
        {"an empty grass cell loses its grass and counts",
         {kTop0, "1,1004:b2 0,* 1,3:k 1,2 1,3 1,2 1,3 1,2", "1,3 2,1 1,2 1,3 1,2 1,3 1,2 1,3", kTop1},
         27,
         {16, 18, 19, 20, 21, 22, 23, 24, 31},
         range(0, 8),
         15 * 50 + 50 + 50,  // the items, the box above 16 hit once, the cleared grass
         0,
         [](Grid& g) {
             auto item = g.gridCeils[17]->Item();
             g.gridCeils[17]->setItem(nullptr);
             item->removeFromParent(true);
         },
         [](Grid& g) {
             EXPECT_EQ(g.gridCeils[17]->_ceilType, GridElement::PLAIN);
             EXPECT_EQ(g.gridData->breakGrass(), 1);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startRows(c.rows, kAttrs);
        if (c.prepare) c.prepare(*grid);
        auto before = snapshot();
        ASSERT_TRUE(run(c.target, c.settles));
        const auto gone = removed(before);
        for (int i : c.gone) EXPECT_TRUE(gone.count(i)) << "cell " << i << " kept its item";
        for (int i : c.stay) EXPECT_FALSE(gone.count(i)) << "cell " << i << " lost its item";
        if (c.points) {
            EXPECT_EQ(points(), c.points);
        }
        EXPECT_EQ(moves(), 20);  // the tractor costs no move
        EXPECT_EQ(grid->gridData->breakWalls(), c.walls);
        if (c.check) c.check(*grid);
        EXPECT_EQ(grid->getChildIndex(grid->sfxLayer.get()), grid->numChildren() - 1);  // the tractor has gone
    }
}

TEST_F(TractorRun, ABlasterInASweptRowFiresAlongItsOwnLine) {
    startRows({kTop0, kTop1, kTop0, kTop1, kTop0, kTop1}, kAttrs);
    setBlaster(12, ItemsCons::BLASTER_VERTICAL);  // row 1, column 4
    auto before = snapshot();
    ASSERT_TRUE(run(20));  // rows 1 to 3
    const auto gone = removed(before);
    // Its arrows reach column 4 outside the swept rows; far from that column, rows 0 and 5
    // keep their items.
    for (int i : {4, 36, 44}) EXPECT_TRUE(gone.count(i)) << i;
    for (int i : {0, 1, 2, 40, 41, 42}) EXPECT_FALSE(gone.count(i)) << i;
}

TEST_F(TractorRun, DrivesTwoSecondsOnTheBoardsClockAndLeavesWithTheBoard) {
    startRows({kTop0, kTop1, kTop0, kTop1}, kAttrs);
    Tractor::Sweep sweep{cell(16), BoostersControl::select3Rows(cell(16))};
    auto tractor = Tractor::create(sweep, [this] { ended = true; });
    ASSERT_NE(tractor, nullptr);
    grid->addChild(tractor);
    EXPECT_LT(tractor->x() + tractor->width() / 2, 0);  // starts left of the board
    EXPECT_DOUBLE_EQ(tractor->y(), cell(16)->_yTexture + grid->gridCeilSize / 2);
    frames(114);  // 1.9 s
    EXPECT_FALSE(ended);
    for (int i = 8; i < 32; ++i) EXPECT_FALSE(item(i)->visible()) << "cell " << i << " not reached in time";
    frames(8);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(tractor->isDisposed());

    // A level left while it drives takes the tractor and its run along.
    startRows({kTop0, kTop1, kTop0, kTop1}, kAttrs);
    ended = false;
    std::weak_ptr<Tractor> driving;
    {
        auto t = Tractor::create({cell(3), BoostersControl::select3Rows(cell(3))}, [this] { ended = true; });
        grid->addChild(t);
        driving = t;
    }
    frames(30);
    grid->dispose();
    frames(150);
    EXPECT_FALSE(ended);
    EXPECT_TRUE(driving.expired() || driving.lock()->isDisposed());
}

TEST_F(TractorRun, ItsRowsAreMarkedAndSkipEmptyNeighbours) {
    const std::string holes = "0,* 0,* 0,* 0,* 0,* 0,* 0,* 0,*";
    startRows({kTop0, kTop1, "1,2 1,1002 1,2 1,3 1,2 1,3 1,2 1,3", holes, kTop0}, kAttrs);
    const auto rows = BoostersControl::select3Rows(cell(18));
    std::vector<int> ids;
    for (auto* c : rows) ids.push_back(c->_id);
    // Its own row without the key, then the row above; the holes below end the search.
    std::vector<int> expected = {16, 18, 19, 20, 21, 22, 23, 8, 9, 10, 11, 12, 13, 14, 15};
    EXPECT_EQ(ids, expected);
    EXPECT_TRUE(ItemSelector::isMarked(cell(8)));
    EXPECT_FALSE(ItemSelector::isMarked(cell(17)));
    EXPECT_FALSE(ItemSelector::isMarked(cell(0)));
    EXPECT_FALSE(Tractor::changesAny({cell(17)}));  // a key alone is nothing to drive for
    EXPECT_TRUE(Tractor::changesAny(rows));
}

}  // namespace
