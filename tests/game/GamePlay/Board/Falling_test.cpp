#include "BoardFixture.h"

#include <map>

#include "game/GamePlay/ItemsCons.h"

using namespace tozzle;
using boardtest::BoardTest;
using boardtest::levelXml;

namespace {

constexpr int NEW = -2;    // a new item from above
constexpr int EMPTY = -1;  // no item

class Falling : public BoardTest {
protected:
    // Where each item stood when the frame began, by the item.
    std::map<const ItemSample*, int> origins() const {
        std::map<const ItemSample*, int> at;
        for (const auto& c : grid->gridCeils)
            if (c->Item()) at[c->Item().get()] = c->_id;
        return at;
    }
    // What a cell holds now: EMPTY, NEW, or the cell its item came from.
    int source(const std::map<const ItemSample*, int>& before, int index) const {
        const ItemSample* it = item(index);
        if (!it) return EMPTY;
        auto found = before.find(it);
        return found == before.end() ? NEW : found->second;
    }
};

struct FallCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<int> cleared;
    std::vector<std::pair<int, int>> expected;  // cell -> where its item was before the frame
};

TEST_F(Falling, OneFrameOfRefill) {
    const std::vector<FallCase> cases = {
        {"straight: only the item directly above the gap moves",
         {"1,1 1,2 1,3 1,1 1,2 1,3 1,1 1,2", "1,2 1,3 1,1 1,2 1,3 1,1 1,2 1,3", "1,3 1,1 1,2 1,3 1,1 1,2 1,3 1,1",
          "1,1 1,2 1,3 1,1 1,2 1,3 1,1 1,2"},
         {8, 16, 24},
         {{8, 0}, {16, EMPTY}, {24, EMPTY}, {0, EMPTY}}},
        {"a generator fills at once, from above",
         {"1,1 1,2 1,3 1,1 1,2 1,3 1,1 1,2", "1,2 1,3 1,1 1,2 1,3 1,1 1,2 1,3"},
         {3},
         {{3, NEW}}},
        {"below a hole: above-right first",
         {"1,1 1,2 1,3 1,1 1,2 1,3 1,1 1,2", "1,2 0,* 1,1 1,2 1,3 1,1 1,2 1,3", "1,3 1,1 1,2 1,3 1,1 1,2 1,3 1,1"},
         {17},
         {{17, 10}, {10, EMPTY}}},
        {"below a hole: above-left when above-right is fixed",
         {"1,1 1,2 1,3 1,1 1,2 1,3 1,1 1,2", "1,2 0,* 1,1:i 1,2 1,3 1,1 1,2 1,3", "1,3 1,1 1,2 1,3 1,1 1,2 1,3 1,1"},
         {17},
         {{17, 8}, {8, EMPTY}, {10, 10}}},
        {"below a hole: both sides fixed, it stays empty",
         {"1,1 1,2 1,3 1,1 1,2 1,3 1,1 1,2", "1,1004:b2 0,* 1,3:k 1,2 1,3 1,1 1,2 1,3", "1,3 1,1 1,2 1,3 1,1 1,2 1,3 1,1"},
         {17},
         {{17, EMPTY}, {8, 8}, {10, 10}}},
        {"below an iced item: diagonally, above-right first",
         {"1,1 1,2 1,3 1,1 1,2 1,3 1,1 1,2", "1,2 1,3:i 1,1 1,2 1,3 1,1 1,2 1,3", "1,3 1,1 1,2 1,3 1,1 1,2 1,3 1,1"},
         {17},
         {{17, 10}, {9, 9}, {10, EMPTY}}},
        {"below a tree: above-left when above-right is empty",
         {"1,1 1,2 1,3 1,1 1,2 1,3 1,1 1,2", "1,2 1,3 1,1 1,2 1,3 1,1 1,2 1,3", "1,3 1,3:t 1,2 1,3 1,1 1,2 1,3 1,1",
          "1,3 1,1 1,2 1,3 1,1 1,2 1,3 1,1"},
         {18, 25},
         {{25, 16}, {18, 10}, {17, 17}}},
        {"below an empty cell: waits, never diagonally",
         {"1,1 1,2 1,3 1,1 1,2 1,3 1,1 1,2", "1,2 1,3 1,1 1,2 1,3 1,1 1,2 1,3", "1,3 1,1 1,2 1,3 1,1 1,2 1,3 1,1"},
         {9, 17},
         {{17, EMPTY}, {9, 1}, {16, 16}, {18, 18}}},
        {"a key over a hole slides down-left before the straight fall",
         {"1,1 1,2 1,3 1,1 1,2 1,3 1,1 1,2", "1,2 1,1002 1,1 1,2 1,3 1,1 1,2 1,3", "1,3 0,* 1,2 1,3 1,1 1,2 1,3 1,1"},
         {16},
         {{16, 9}, {8, 8}}},
        {"a key over a hole slides down-right",
         {"1,1 1,2 1,3 1,1 1,2 1,3 1,1 1,2", "1,2 1,1002 1,1 1,2 1,3 1,1 1,2 1,3", "1,3 0,* 1,2 1,3 1,1 1,2 1,3 1,1"},
         {18},
         {{18, 9}, {10, 10}}},
        {"a boxed key over a hole slides too",
         {"1,1 1,2 1,3 1,1 1,2 1,3 1,1 1,2", "1,2 1,1002:b1 1,1 1,2 1,3 1,1 1,2 1,3", "1,3 0,* 1,2 1,3 1,1 1,2 1,3 1,1"},
         {16},
         {{16, 9}}},
        {"a colour over a hole does not slide into a cell with an item above it",
         {"1,1 1,2 1,3 1,1 1,2 1,3 1,1 1,2", "1,2 1,3 1,1 1,2 1,3 1,1 1,2 1,3", "1,3 0,* 1,2 1,3 1,1 1,2 1,3 1,1"},
         {16},
         {{16, 8}, {9, 9}}},
        {"a stone wall without modification falls like a colour",
         {"1,1 1,2 1,3 1,1 1,2 1,3 1,1 1,2", "1,2 1,1003 1,1 1,2 1,3 1,1 1,2 1,3", "1,3 1,1 1,2 1,3 1,1 1,2 1,3 1,1"},
         {17},
         {{17, 9}}},
        {"an iced item never falls",
         {"1,1 1,2 1,3 1,1 1,2 1,3 1,1 1,2", "1,2 1,1:i 1,1 1,2 1,3 1,1 1,2 1,3", "1,3 1,1 1,2 1,3 1,1 1,2 1,3 1,1"},
         {17},
         {{9, 9}, {17, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(levelXml(c.rows), 3, true);
        for (int i : c.cleared) clear(i);
        const auto before = origins();
        frames(1);
        for (auto [index, from] : c.expected) EXPECT_EQ(source(before, index), from) << "cell " << index;
        grid->dispose();
        holder->removeFromParent(true);
    }
}

TEST_F(Falling, AColumnRefillsOneRowAFrame) {
    start(levelXml(boardtest::plainRows(4, "1,2")), 3);
    for (int i : {8, 16, 24}) clear(i);
    const ItemSample* top = item(0);
    // Frame by frame: the item that started in the top row walks down one row a frame, and
    // the generator adds an item on every frame that begins with it empty.
    struct Step {
        int topAt;       // where the first top item stands after the frame
        bool generatorFull;
    };
    const std::vector<Step> steps = {{8, false}, {16, true}, {24, false}, {24, true}};
    for (std::size_t f = 0; f < steps.size(); ++f) {
        frames(1);
        EXPECT_EQ(item(steps[f].topAt), top) << "frame " << f + 1;
        EXPECT_EQ(item(0) != nullptr, steps[f].generatorFull) << "frame " << f + 1;
    }
    ASSERT_TRUE(settle());
    for (int i : {0, 8, 16, 24}) {
        ASSERT_NE(item(i), nullptr);
        EXPECT_EQ(item(i)->y(), cell(i)->_yTexture);
        EXPECT_EQ(item(i)->scaleY(), 1);
        EXPECT_FALSE(item(i)->onTweenDown);
    }
}

TEST_F(Falling, ANewItemStartsACellAboveAndIsSquashedWhileFalling) {
    start(levelXml(boardtest::plainRows(2, "1,2")), 3);
    clear(5);
    frames(1);
    ASSERT_NE(item(5), nullptr);
    EXPECT_TRUE(item(5)->onTweenDown);
    EXPECT_LT(item(5)->y(), 0);  // still above the board after one frame
    EXPECT_LT(item(5)->scaleY(), 1);
}

TEST_F(Falling, NoGeneratorNoNewItems) {
    start(levelXml({"0,* 0,* 0,* 0,* 0,* 0,* 0,* 0,*", "1,1 1,2 1,3 1,1 1,2 1,3 1,1 1,2",
                    "1,2 1,3 1,1 1,2 1,3 1,1 1,2 1,3"}),
          3);
    clear(16);
    frames(60);
    EXPECT_NE(item(16), nullptr);  // took the item above it
    EXPECT_EQ(item(8), nullptr);   // nothing ever comes to the second row
    frames(60);
    EXPECT_EQ(item(8), nullptr);
}

TEST_F(Falling, TheEndOfOneFallNeverSettlesAnotherStillFalling) {
    // Two gaps in a column: the item above moves into the upper gap, then on into the lower
    // one while the next item takes the upper gap. The first fall into the upper gap would
    // end while the second is still under way.
    start(levelXml(boardtest::plainRows(4, "1,2")), 3);
    clear(16);
    clear(24);
    frames(1);  // 8 -> 16
    frames(1);  // 16 -> 24, 0 -> 8
    frames(1);  // 8 -> 16, new item into 0
    const ItemSample* second = item(16);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->onTweenDown);
    // Past the time the first fall into cell 16 would have ended, the item now in 16 is
    // still falling and must say so.
    for (int f = 0; f < 23; ++f) frames(1);
    EXPECT_EQ(item(16), second);
    EXPECT_TRUE(second->onTweenDown);
    EXPECT_FALSE(grid->ifStageStable());
    ASSERT_TRUE(settle());
    EXPECT_FALSE(second->onTweenDown);
    EXPECT_EQ(second->y(), cell(16)->_yTexture);
}

}  // namespace
