#include "MovesFixture.h"

#include <algorithm>
#include <functional>

using namespace tozzle;
using movestest::MovesTest;

namespace {

class Replay : public MovesTest {
protected:
    struct Cell {
        int type = 0;
        bool grass = false;
    };

    std::vector<Cell> board() const {
        std::vector<Cell> out;
        for (const auto& c : grid->gridCeils) out.push_back({c->Item() ? c->Item()->itemType : 0, c->_ceilType == GridElement::GRASS});
        return out;
    }
    bool drawable(const GridElement* c) const {
        const auto& it = c->Item();
        return it && it->itemType <= 6 && it->blaster.empty() && it->itemModification.empty();
    }
    // The first chain of exactly `length` cells of one plain colour, in board order of its
    // first cell and then of the neighbours; none when the board has no such chain.
    std::vector<int> findChain(int length) const {
        std::vector<int> path;
        std::function<bool(GridElement*)> grow = [&](GridElement* c) {
            path.push_back(c->_id);
            if (static_cast<int>(path.size()) == length) return true;
            for (GridElement* n : c->neighbors)
                if (drawable(n) && n->Item()->itemType == c->Item()->itemType &&
                    std::find(path.begin(), path.end(), n->_id) == path.end() && grow(n))
                    return true;
            path.pop_back();
            return false;
        };
        for (const auto& c : grid->gridCeils)
            if (drawable(c.get()) && grow(c.get())) return path;
        return {};
    }

    // Plays the chains one after another as touches and checks every move against a model of
    // the rules: the chain's running values, flat grass bonuses and broken walls as points,
    // one move each, the counters, and each column closing up under new items of the
    // level's colours.
    // A points level is won by the move that reaches its goal; play stops there and returns
    // the moves made.
    int play(const std::vector<int>& lengths) {
        int played = 0;
        std::vector<int> colours;
        for (const auto& c : grid->gridData->itemInGame) colours.push_back(GridData::toInt(c));
        for (int length : lengths) {
            SCOPED_TRACE("chain of " + std::to_string(length));
            const auto chain = findChain(length);
            EXPECT_EQ(static_cast<int>(chain.size()), length) << "the seeded board has no such chain";
            if (static_cast<int>(chain.size()) != length) return played;
            const auto before = board();
            const int points0 = points(), moves0 = moves(), walls0 = grid->gridData->breakWalls(),
                      grass0 = grid->gridData->breakGrass();

            std::set<int> gone(chain.begin(), chain.end());
            int expected = 0, grass = 0;
            for (int k = 0; k < length; ++k) {
                expected += 50 * (1 + k / 3);
                if (before[chain[k]].grass) {
                    expected += 50;
                    ++grass;
                }
            }
            std::set<int> walls;
            for (int i : chain)
                for (GridElement* n : {cell(i)->leftCeil, cell(i)->rightCeil, cell(i)->topCeil, cell(i)->bottomCeil})
                    if (n && n->Item() && n->Item()->itemType == ItemsCons::STONE_WALL) walls.insert(n->_id);
            expected += 50 * static_cast<int>(walls.size());
            gone.insert(walls.begin(), walls.end());

            drag(chain);
            EXPECT_TRUE(rest());
            EXPECT_EQ(points() - points0, expected);
            EXPECT_EQ(moves(), moves0 - 1);
            EXPECT_EQ(grid->gridData->breakWalls() - walls0, static_cast<int>(walls.size()));
            EXPECT_EQ(grid->gridData->breakGrass() - grass0, grass);
            EXPECT_EQ(grid->gridData->breakKeys(), 0);
            EXPECT_EQ(grid->gridData->wateringTrees(), 0);

            const auto after = board();
            const int rows = grid->gridData->rowCount();
            for (int col = 0; col < 8; ++col) {
                std::vector<int> kept;
                for (int row = 0; row < rows; ++row)
                    if (!gone.count(row * 8 + col)) kept.push_back(before[row * 8 + col].type);
                const int fresh = rows - static_cast<int>(kept.size());
                for (int row = 0; row < rows; ++row) {
                    const int type = after[row * 8 + col].type;
                    if (row < fresh) {
                        EXPECT_NE(std::find(colours.begin(), colours.end(), type), colours.end()) << row * 8 + col;
                    } else {
                        EXPECT_EQ(type, kept[row - fresh]) << row * 8 + col;
                    }
                }
            }
            for (int i : chain) EXPECT_FALSE(after[i].grass) << i;
            ++played;
            const auto& d = *grid->gridData;
            const bool objectGoals = d.goalBreakWall() || d.goalBreakKeys() || d.goalBreakGrass() || d.goalWateringTrees();
            if (!objectGoals) {
                EXPECT_EQ(grid->END_GAME, d.points() >= d.goalPoints());
            }
            if (grid->END_GAME) break;
        }
        return played;
    }
};

TEST_F(Replay, ASeededLevelFromTheLevelFile) {
    start(boardtest::levelFromFile(boardtest::kLevels60, 3), 2024);
    ASSERT_TRUE(settle());
    const int moves0 = moves();
    const std::vector<int> script = {3, 4, 3, 7, 3, 4, 6, 3, 5};
    const int played = play(script);
    EXPECT_EQ(moves(), moves0 - played);
    // Played on until the points goal was reached, and no further.
    EXPECT_TRUE(grid->END_GAME);
    EXPECT_LT(played, static_cast<int>(script.size()));
    // The chain of 7 earned one line blaster.
    int blasters = 0;
    for (const auto& c : grid->gridCeils)
        if (c->Item() && !c->Item()->blaster.empty()) ++blasters;
    EXPECT_EQ(blasters, 1);
    EXPECT_EQ(grid->maxLine, 7);
    // Touches are refused once the level is won.
    const auto more = findChain(3);
    ASSERT_EQ(more.size(), 3u);
    const int pointsNow = points();
    drag(more);
    EXPECT_TRUE(rest());
    EXPECT_EQ(points(), pointsNow);
}

TEST_F(Replay, ASeededLevelWithWallsAndGrass) {
    std::vector<std::string> rows = boardtest::plainRows(8, "1,*");
    rows[2] = "1,* 2,* 2,* 1,1003 1,* 2,* 1,* 1,*";
    rows[4] = "2,* 1,* 1,1003 1,* 2,* 1,* 1,1003 2,*";
    rows[6] = "1,* 2,* 1,* 2,* 1,* 1,1003 2,* 1,*";
    start(boardtest::levelXml(rows, R"(id="9" moves="30" ceil_2="99" scores="100:200:300" items="1:2:3")"), 77);
    ASSERT_TRUE(settle());
    EXPECT_EQ(play({3, 3, 4, 3, 5, 3, 4, 3}), 8);
    EXPECT_FALSE(grid->END_GAME);
    // The script reaches walls and grass.
    EXPECT_GT(grid->gridData->breakWalls(), 0);
    EXPECT_GT(grid->gridData->breakGrass(), 0);
}

}  // namespace
