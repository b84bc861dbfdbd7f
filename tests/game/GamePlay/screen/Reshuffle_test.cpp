// The board always offers a chain of three: detection of a trio in view and the repair of a
// board that has none, as a table of boards.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/GamePlay/Board/BoardFixture.h"
#include "game/GamePlay/ItemsCons.h"
#include "game/GamePlay/Reshuffle.h"

using namespace tozzle;

namespace {

// Even rows 1 2 3 1 2 3 1 2, odd rows 4 5 6 4 5 6 4 5: no cell touches a like cell (the 8
// surrounding cells count), so the board has no like pair at all.
std::string baseCode(int row, int col) { return "1," + std::to_string((row % 2) * 3 + col % 3 + 1); }

std::vector<std::string> rowsWith(int rows, const std::map<std::pair<int, int>, std::string>& codes) {
    std::vector<std::string> out;
    for (int r = 0; r < rows; ++r) {
        std::string row;
        for (int c = 0; c < 8; ++c) {
            auto it = codes.find({r, c});
            row += (c ? " " : "") + (it != codes.end() ? it->second : baseCode(r, c));
        }
        out.push_back(row);
    }
    return out;
}

struct Case {
    const char* name;
    int rows;
    std::map<std::pair<int, int>, std::string> codes;  // cells that differ from the base pattern
    bool chain;                                         // check() finds a chain
    int recoloured;                                     // items whose colour the repair changed
    bool playableAfter;                                 // a chain exists afterwards
};

class ReshuffleTable : public boardtest::BoardTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ReshuffleTable, DetectsAndRepairs) {
    const Case& c = GetParam();
    start(boardtest::levelXml(rowsWith(c.rows, c.codes), R"(id="3" moves="20" scores="100:200:300" items="1:2:3:4:5:6")"));
    std::vector<int> before, modsBefore;
    std::vector<std::string> mods;
    for (const auto& cellPtr : grid->gridCeils) {
        before.push_back(cellPtr->Item() ? cellPtr->Item()->itemType : 0);
        mods.push_back(cellPtr->Item() ? cellPtr->Item()->itemModification : "");
    }

    EXPECT_EQ(Reshuffle::check(), c.chain);

    int changed = 0;
    for (std::size_t i = 0; i < grid->gridCeils.size(); ++i) {
        GridElement* cellI = grid->gridCeils[i].get();
        const int now = cellI->Item() ? cellI->Item()->itemType : 0;
        if (now == before[i]) continue;
        ++changed;
        SCOPED_TRACE("cell " + std::to_string(i));
        // Only colour items in view change, keeping their modification.
        EXPECT_LT(before[i], 1000);
        EXPECT_TRUE(ItemsCons::inActiveZone(cellI));
        EXPECT_EQ(cellI->Item()->itemModification, mods[i]);
    }
    EXPECT_EQ(changed, c.recoloured);
    // A second look finds the chain the repair made, and changes nothing more.
    EXPECT_EQ(Reshuffle::check(), c.playableAfter);
}

const std::vector<Case> kCases = {
    {"an L of three like items is a chain", 4, {{{0, 0}, "1,1"}, {{0, 1}, "1,1"}, {{1, 2}, "1,1"}}, true, 0, true},
    {"a like pair gets a third item", 4, {{{0, 1}, "1,1"}}, false, 1, true},
    {"an iced item counts like a plain one", 4, {{{0, 1}, "1,1:i"}, {{1, 2}, "1,1"}}, true, 0, true},
    {"a watering can counts like a plain item", 4, {{{0, 1}, "1,1:k"}, {{1, 2}, "1,1"}}, true, 0, true},
    // No like pair anywhere: two items take the colour of a third, so the board still has a move.
    {"a board without a like pair is repaired all the same", 4, {}, false, 2, true},
    {"keys never start a trio nor change", 4,
     {{{0, 0}, "1,1002"}, {{0, 1}, "1,1002"}, {{0, 2}, "1,1002"}}, false, 2, true},
    {"the recoloured item keeps its ice", 2,
     {{{0, 0}, "1,1003"}, {{0, 1}, "1,1"}, {{0, 2}, "1,1003"}, {{0, 3}, "1,1003"}, {{0, 4}, "1,1003"},
      {{0, 5}, "1,1003"}, {{0, 6}, "1,1003"}, {{0, 7}, "1,1003"},
      {{1, 0}, "1,1"}, {{1, 1}, "1,1003"}, {{1, 2}, "1,2:i"}, {{1, 3}, "1,1003"}, {{1, 4}, "1,1003"},
      {{1, 5}, "1,1003"}, {{1, 6}, "1,1003"}, {{1, 7}, "1,1003"}},
     false, 1, true},
    {"nothing but walls and boxes: nothing to recolour", 2,
     {{{0, 0}, "1,1003"}, {{0, 1}, "1,1004"}, {{0, 2}, "1,1003"}, {{0, 3}, "1,1004"}, {{0, 4}, "1,1003"},
      {{0, 5}, "1,1004"}, {{0, 6}, "1,1003"}, {{0, 7}, "1,1004"},
      {{1, 0}, "1,1004"}, {{1, 1}, "1,1003"}, {{1, 2}, "1,1004"}, {{1, 3}, "1,1003"}, {{1, 4}, "1,1004"},
      {{1, 5}, "1,1003"}, {{1, 6}, "1,1004"}, {{1, 7}, "1,1003"}},
     false, 0, false},
    // Rows 0 to 2 of a 12-row board lie above the window at the start.
    {"on a tall board a trio out of view does not count", 12,
     {{{0, 0}, "1,1"}, {{0, 1}, "1,1"}, {{0, 2}, "1,1"}}, false, 2, true},
};

INSTANTIATE_TEST_SUITE_P(Boards, ReshuffleTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string n = info.param.name;
                             for (char& ch : n) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

}  // namespace
