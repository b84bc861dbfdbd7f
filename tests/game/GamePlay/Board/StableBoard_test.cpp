/*
 * Checks what happens when the board comes to rest after a landing: keys in the bottom row are
 * collected, one waiting reward is taken and the goal check ends the level or lets play go on.
 * Most tests set counters or items by hand and then call landOne(), because it is a landing that
 * sets these steps off; others call checkEndGame() or setKeyInTopRow() directly. A win and a loss
 * both set END_GAME, and the counting side bar tells them apart.
 */
#include "BoardFixture.h"

#include "game/GamePlay/ItemsCons.h"
#include "game/Services/Locale.h"
#include "game/Ui/map/SideBarControl.h"

using namespace tozzle;
using boardtest::BoardTest;
using boardtest::levelXml;

namespace {

// Stands in for the real side bar and counts how often it is told to close, which happens on a win
// but not on a loss.
struct CountingSideBar : SideBarControl {
    int closed = 0;
    void closeBar(bool) override { ++closed; }
};

class StableBoard : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        sideBar = std::make_shared<CountingSideBar>();
        // The game reaches the bar through ActionsFlow, while the fixture keeps its own pointer to
        // read the count. It is set after the base SetUp() and before a level is started.
        ActionsFlow::getInstance()._sideBarPanel = sideBar;
        // The win and lose notices the goal check puts up show texts.
        ASSERT_TRUE(test::loadBundleTexts());
    }
    void TearDown() override {
        BoardTest::TearDown();
        // Drops the texts loaded in SetUp(), so they do not carry over into other tests.
        Locale::reset();
    }
    // One item taken from the top row: a single fall follows, and the board comes to rest.
    void landOne(int topCell = 3) {
        clear(topCell);
        ASSERT_TRUE(settle());
    }
    // Exactly one close is asked for: a level that closed the bar twice would count as neither won
    // nor lost.
    bool won() const { return grid->END_GAME && sideBar->closed == 1; }
    bool lost() const { return grid->END_GAME && sideBar->closed == 0; }

    std::shared_ptr<CountingSideBar> sideBar;
};

// The colour in each cell is (row + column) % 3 + 1, so no two cells side by side or one above the
// other are alike. The four rows put the bottom row at cells 24 to 31.
const std::vector<std::string> kColours = {
    "1,1 1,2 1,3 1,1 1,2 1,3 1,1 1,2",
    "1,2 1,3 1,1 1,2 1,3 1,1 1,2 1,3",
    "1,3 1,1 1,2 1,3 1,1 1,2 1,3 1,1",
    "1,1 1,2 1,3 1,1 1,2 1,3 1,1 1,2",
};

TEST_F(StableBoard, ASingleLandingAfterAMoveStillChecksTheLevel) {
    start(levelXml(kColours, R"(id="2" moves="5" scores="1000:2000:3000" items="1:2:3")"));
    ASSERT_TRUE(settle());
    landOne(3);  // an earlier move: the board rested and play went on
    EXPECT_FALSE(grid->END_GAME);
    EXPECT_TRUE(grid->lastStat);
    // The last move, whose refill is one landing: the level is lost, not played on at 0 moves.
    grid->gridData->setMoves(0);
    // Cell 4 is in the top row, so its refill is a single new item and a single landing. That one
    // landing must be enough to run the goal check, even though the board has already rested once
    // before.
    landOne(4);
    EXPECT_TRUE(lost());
}

TEST_F(StableBoard, TheGoalCheck) {
    struct Case {
        const char* name;
        const char* attrs;
        std::vector<std::string> rows;
        int moves, points, walls, keys, grass, trees;
        enum { PLAY_ON, WIN, LOSE } outcome;
    };
    // The two 1003 cells are the walls of this level, matched by a count of 2 in the cases that
    // use it.
    const std::vector<std::string> withWalls = {"1,1003 1,1003 1,1 1,2 1,3 1,1 1,2 1,3", kColours[1]};
    const std::vector<Case> cases = {
        {"points reached", R"(moves="20" scores="100:200:300")", kColours, 4, 100, 0, 0, 0, 0, Case::WIN},
        {"points short, moves left", R"(moves="20" scores="100:200:300")", kColours, 4, 99, 0, 0, 0, 0, Case::PLAY_ON},
        {"points short, no move left", R"(moves="20" scores="100:200:300")", kColours, 0, 99, 0, 0, 0, 0, Case::LOSE},
        {"every goal met with no move left wins", R"(moves="20" keys="2" scores="100:200:300")", kColours, 0, 0, 0, 2, 0, 0,
         Case::WIN},
        {"the last key wins below the first star", R"(moves="20" keys="2" scores="100:200:300")", kColours, 7, 0, 0, 2, 0, 0,
         Case::WIN},
        {"points do not count on an object level", R"(moves="20" keys="2" scores="100:200:300")", kColours, 7, 5000, 0, 1, 0, 0,
         Case::PLAY_ON},
        {"an endless level needs the third star", R"(moves="10000" scores="10:20:30")", kColours, 10000, 29, 0, 0, 0, 0,
         Case::PLAY_ON},
        {"an endless level at the third star", R"(moves="10000" scores="10:20:30")", kColours, 10000, 30, 0, 0, 0, 0, Case::WIN},
        {"walls and grass both met", R"(moves="20" ceil_2="3" scores="1:2:3")", withWalls, 3, 0, 2, 0, 3, 0, Case::WIN},
        {"walls met, grass short, no move left", R"(moves="20" ceil_2="3" scores="1:2:3")", withWalls, 0, 0, 2, 0, 2, 0,
         Case::LOSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(levelXml(c.rows, c.attrs), 1, false);
        // The bar belongs to the fixture and outlives each case, so a win in one would be counted
        // in the next.
        sideBar->closed = 0;
        auto& d = *grid->gridData;
        d.setMoves(c.moves);
        d.setPoints(c.points);
        d.setBreakWalls(c.walls);
        d.setBreakKeys(c.keys);
        d.setBreakGrass(c.grass);
        d.setWateringTrees(c.trees);
        // Called directly, with no landing, so the result depends only on the counters set above.
        // Item 8 is a plain colour in both boards used here and serves only to make the call.
        item(8)->checkEndGame();
        EXPECT_EQ(grid->END_GAME, c.outcome != Case::PLAY_ON);
        EXPECT_EQ(sideBar->closed, c.outcome == Case::WIN ? 1 : 0);
        grid->dispose();
    }
}

TEST_F(StableBoard, KeysInTheBottomRow) {
    struct Case {
        const char* name;
        int goal;
        std::vector<int> keyCells;  // on a 4-row board; the bottom row is 24..31
        int collected, keysLeft;
    };
    const std::vector<Case> cases = {
        // 3 - 0 - 2 = 1 adds a key in the top row, then 3 - 0 - 3 = 0 adds none.
        {"two keys below, goal three", 3, {24, 27}, 2, 1},
        {"a key standing on a key goes with it", 2, {16, 24}, 2, 0},
        {"a key above the bottom row stays", 2, {8}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = kColours;
        // The goal is added to the attributes as text: a goal of 3 gives keys="3".
        start(levelXml(rows, std::string(R"(moves="20" scores="1:2:3" keys=")") + std::to_string(c.goal) + "\""), 5);
        for (int k : c.keyCells) item(k)->setType(ItemsCons::KEY);
        int announced = 0;
        // Counts the events, to show that each key collected is announced once, not once for a
        // whole row.
        grid->gridData->addEventListener(GridData::CHANGE_KEYS, [&](platform::Event&) { ++announced; });
        ASSERT_TRUE(settle());
        // Takes an item from column 2, which holds none of the keys, so the keys are collected by
        // the rest and not moved by this fall.
        landOne(2);
        EXPECT_EQ(grid->gridData->breakKeys(), c.collected);
        EXPECT_EQ(announced, c.collected);
        EXPECT_EQ(grid->keyOnStage(), c.keysLeft);
        for (auto* bottom : grid->lastRow) EXPECT_NE(bottom->Item()->itemType, ItemsCons::KEY) << "cell " << bottom->_id;
        EXPECT_EQ(grid->END_GAME, c.collected >= c.goal);  // the rest that collects the last key wins
        grid->dispose();
        holder->removeFromParent(true);
    }
}

TEST_F(StableBoard, AKeyThatReachesTheBottomIsCollectedAndWins) {
    start(levelXml(kColours, R"(moves="20" keys="1" scores="1000:2000:3000")"), 5);
    item(8)->setType(ItemsCons::KEY);
    // Nothing has fallen yet, and the landing in column 3 below does not move the key in column 0
    // either, so the count is still 0 before the two removals.
    ASSERT_TRUE(settle());
    landOne(3);
    EXPECT_EQ(grid->gridData->breakKeys(), 0);
    // Cells 16 and 24 are the two below the key, so it falls from 8 through 16 to 24, in the
    // bottom row. With a goal of one key this wins the level, although the score is short of the
    // first star.
    clear(16);
    clear(24);
    ASSERT_TRUE(settle());
    EXPECT_EQ(grid->gridData->breakKeys(), 1);
    EXPECT_EQ(grid->keyOnStage(), 0);
    EXPECT_TRUE(won());
}

TEST_F(StableBoard, ANewKeyOnlyReplacesAPlainColourItem) {
    struct Case {
        const char* name;
        std::string topRow;
        int keyAt;  // -1: no key can be placed
    };
    const std::vector<Case> cases = {
        {"only specials and fixed items", "1,1003 1,1004:b2 1,4:k 1,4:t 1,1001 1,2:i 1,1002 1,1003", -1},
        {"one plain colour among them", "1,1003 1,1004:b2 1,4:k 1,4:t 1,1001 1,2 1,1002 1,2:i", 5},
    };
    for (const auto& c : cases) {
        // The cell is picked at random, so several seeds are tried: a wrong candidate could be
        // missed by luck with one seed alone.
        for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            start(levelXml({c.topRow, kColours[1]}), seed, false);
            std::vector<std::pair<int, std::string>> before;
            // Type and modification are noted before the call, since cells that were not picked
            // must keep both.
            for (int i = 0; i < 8; ++i) before.emplace_back(typeAt(i), item(i)->itemModification);
            // Item 8 is in the second row, so the item making the call is not itself a candidate.
            item(8)->setKeyInTopRow();
            for (int i = 0; i < 8; ++i) {
                if (i == c.keyAt) {
                    EXPECT_EQ(typeAt(i), ItemsCons::KEY);
                    EXPECT_EQ(item(i)->itemModification, "");
                } else {
                    EXPECT_EQ(typeAt(i), before[i].first) << "cell " << i;
                    EXPECT_EQ(item(i)->itemModification, before[i].second) << "cell " << i;
                }
            }
            grid->dispose();
        }
    }
}

TEST_F(StableBoard, ANewKeyDropsTheBlasterOfTheItemItReplaces) {
    // Cell 2 holds the only colour among walls, so it is picked whatever the seed. A blaster does
    // not rule an item out, but the key must not keep it.
    start(levelXml({"1,1003 1,1003 1,3 1,1003 1,1003 1,1003 1,1003 1,1003", kColours[1]}), 2, false);
    item(2)->blaster = ItemsCons::BLASTER_HORIZONTAL;
    item(2)->updateItemSkin();
    item(8)->setKeyInTopRow();
    EXPECT_EQ(typeAt(2), ItemsCons::KEY);
    EXPECT_EQ(item(2)->blaster, "");
}

TEST_F(StableBoard, NothingRunsOnceTheLevelHasEnded) {
    start(levelXml(kColours, R"(moves="20" keys="3" scores="1:2:3")"), 5);
    item(24)->setType(ItemsCons::KEY);
    ASSERT_TRUE(settle());
    // Set by hand after the first rest. The key in cell 24 is still there at that point, because
    // settle() without a landing collects nothing.
    grid->END_GAME = true;
    grid->createItemBoofer.push_back({9});
    landOne(3);
    EXPECT_EQ(grid->gridData->breakKeys(), 0);
    EXPECT_EQ(typeAt(24), ItemsCons::KEY);
    // The reward is still waiting: the item lands, but the steps that follow a rest are skipped.
    EXPECT_EQ(grid->createItemBoofer.size(), 1u);
}

TEST_F(StableBoard, EachRestTakesOneReward) {
    start(levelXml(kColours));
    ASSERT_TRUE(settle());
    grid->createItemBoofer.push_back({7});
    grid->createItemBoofer.push_back({10});
    landOne(3);
    ASSERT_EQ(grid->createItemBoofer.size(), 1u);
    // Rewards are taken in the order they were added: 7 goes first and 10 waits for the next rest.
    EXPECT_EQ(grid->createItemBoofer.front().count, 10);
    landOne(4);
    EXPECT_TRUE(grid->createItemBoofer.empty());
}

TEST_F(StableBoard, AWinEndsTheLevelAtOnceAndOnlyOnce) {
    start(levelXml(kColours, R"(moves="20" scores="100:200:300")"));
    ASSERT_TRUE(settle());
    // 150 is past the first star at 100. Setting the points ends nothing by itself; the check
    // comes with the next landing.
    grid->gridData->setPoints(150);
    landOne(3);
    EXPECT_TRUE(won());
    // Later landings run no step: the side bar is not asked again.
    landOne(4);
    // One and a half seconds more, so that a late second close would also be counted.
    frames(90);
    EXPECT_EQ(sideBar->closed, 1);
}

}  // namespace
