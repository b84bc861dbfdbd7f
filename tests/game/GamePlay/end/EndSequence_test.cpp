// The level's end on a stepped clock: the win notice, the decision after the clearing, the
// bonus notice and its phase, the loss with its close button and five bought moves.
#include "EndFixture.h"

#include <algorithm>

#include "game/GamePlay/Elements/Blasters/blasterColorBomb.h"
#include "game/Ui/gameplay/gameNotification/Ballon.h"
#include "game/Ui/gameplay/gameNotification/notificationSplashTime.h"
#include "game/Ui/gameplay/gameNotification/notificationWinGame.h"

using namespace tozzle;
using endtest::EndTest;

namespace {

constexpr double kTolerance = 3 * endtest::kFrame;

struct Case {
    const char* name;
    int movesAtEnd;    // moves left when the level ends
    bool lost;         // lost first (then closed, or five moves bought and won)
    bool buyMoves;
    const char* status;
    bool bonus;        // a bonus notice shows
    double exitAfter;  // seconds from the win notice's removal (from the close tap for a loss); 0: not fixed
    int remainMoves;
    int extraMoves;
};

class EndSequence : public EndTest, public ::testing::WithParamInterface<Case> {};

TEST_P(EndSequence, TimingAndBranches) {
    const Case& c = GetParam();
    begin(endtest::redRows(), R"(id="3" moves="20" scores="100000:200000:300000" items="1:2:3")");
    grid->gridData->setMoves(c.movesAtEnd);

    if (c.lost) {
        grid->onLoseNotification();
        ASSERT_TRUE(grid->END_GAME);
        auto notice = loseNotice();
        ASSERT_NE(notice, nullptr);
        ASSERT_TRUE(until([&] { return notice->scaleY() >= 1 && notice->alpha() >= 1; }, 1.0));
        if (!c.buyMoves) {
            ASSERT_NE(notice->closeButton, nullptr);
            const double tapped = now;
            tapOn(notice->closeButton);
            ASSERT_TRUE(until([&] { return result.has_value(); }, 3.0)) << c.name;
            EXPECT_NEAR(exitTime - tapped, c.exitAfter, kTolerance) << c.name;
            EXPECT_EQ(result->status, c.status) << c.name;
            EXPECT_EQ(result->remainMoves, c.remainMoves) << c.name;
            EXPECT_EQ(Grid::currentInstance(), nullptr) << c.name;
            return;
        }
        notice->onBuyMoves();
        notice->onBuyMoves();  // a second call sells nothing more
        EXPECT_FALSE(grid->END_GAME) << c.name;
        EXPECT_EQ(grid->gridData->moves(), notificationLoseGame::MOVES) << c.name;
        EXPECT_EQ(grid->extra_moves, 5) << c.name;
        ASSERT_TRUE(until([&] { return notice->scaleY() < 1e-6; }, 1.0));
        grid->gridData->setMoves(0);  // the bought moves are spent and the level is won
    }

    const double decided = now;
    grid->onWinNotification(1);
    EXPECT_TRUE(grid->END_GAME);
    EXPECT_EQ(grid->winNotice, nullptr);
    ASSERT_TRUE(until([&] { return grid->winNotice != nullptr; }, 2.0));
    EXPECT_NEAR(now - decided, 1.0, kTolerance) << c.name;
    auto win = std::dynamic_pointer_cast<notificationWinGame>(grid->winNotice);
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(until([&] { return win->ballonsArray.size() == 7; }, 0.2));
    double lastBalloon = 0;
    for (const auto& b : win->ballonsArray) lastBalloon = std::max(lastBalloon, b->flightTime + (b->kind == -1 ? 0.1 : 0));
    const double opened = now - 0.1;
    ASSERT_TRUE(until([&] { return win->parent() == nullptr; }, 7.0)) << c.name;
    const double removed = now;
    EXPECT_NEAR(removed - opened, 0.1 + lastBalloon + 0.2 + 0.3, kTolerance) << c.name;

    double bonusAt = -1;
    ASSERT_TRUE(until([&] {
        if (bonusAt < 0 && grid->splashNotice) bonusAt = now;
        return result.has_value();
    }, 40.0)) << c.name;
    EXPECT_EQ(result->status, c.status) << c.name;
    EXPECT_EQ(bonusAt >= 0, c.bonus) << c.name;
    if (c.bonus) {
        EXPECT_NEAR(bonusAt - removed, 2.0, kTolerance) << c.name;
        EXPECT_GT(exitTime - bonusAt, 2.8 + 0.5 + 2.0) << c.name;
    }
    if (c.exitAfter > 0) {
        EXPECT_NEAR(exitTime - removed, c.exitAfter, kTolerance) << c.name;
    }
    EXPECT_EQ(result->remainMoves, c.remainMoves) << c.name;
    EXPECT_EQ(result->extra_moves, c.extraMoves) << c.name;
    EXPECT_EQ(Grid::currentInstance(), nullptr) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, EndSequence,
    ::testing::Values(
        // first pass 1 s after the notice is removed, exit 1 s after the decision
        Case{"win_at_zero_moves", 0, false, false, "win", false, 2.0, 0, 0},
        // the bonus notice 1 s after the decision; every move becomes a blaster
        Case{"win_with_moves_left", 2, false, false, "win", true, 0, 2, 0},
        // endless: exit 2 s after the decision, no bonus
        Case{"win_endless", 10000, false, false, "win", false, 3.0, 10000, 0},
        // closing takes 0.3 s, the exit follows 1 s later
        Case{"loss_closed", 0, true, false, "no_moves", false, 1.3, 0, 0},
        // five moves bought, then won: the whole win sequence runs
        Case{"five_moves_bought_then_won", 0, true, true, "win", false, 2.0, 0, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndTest, BonusPhaseSpendsEveryMoveAsABlaster) {
    begin(endtest::redRows(), R"(id="3" moves="20" scores="100000:200000:300000" items="1:2:3")");
    grid->gridData->setMoves(7);
    grid->onWinNotification(1);
    int drops = 0;
    int lastMoves = 7;
    std::vector<int> waves;
    ASSERT_TRUE(until([&] {
        if (auto g = Grid::currentInstance()) {
            const int m = g->gridData->moves();
            if (m < lastMoves) {
                drops += lastMoves - m;
                lastMoves = m;
            }
            const int pending = Destroy::getInstance().added;
            if (pending > 0 && (waves.empty() || waves.back() != -pending)) waves.push_back(-pending);
        }
        return result.has_value();
    }, 60.0));
    EXPECT_EQ(drops, 7);
    // 7 moves: a wave of 3, then 3, then 1 (a wave is 3 drops above 4 moves, else the moves left)
    ASSERT_FALSE(waves.empty());
    EXPECT_EQ(-waves.front(), 3);
    EXPECT_EQ(result->remainMoves, 7);
    EXPECT_EQ(result->status, "win");
}

TEST_F(EndTest, APassAfterALossNeverEndsTheLevelAsWon) {
    begin(endtest::redRows(), R"(id="3" moves="20" scores="100000:200000:300000" items="1:2:3")");
    setBlaster(0, ItemsCons::BLASTER_HORIZONTAL);
    grid->gridData->setMoves(0);
    grid->onLoseNotification();
    grid->endGamePass();  // a booster confirmed after the notice opened resolves its pass
    until([&] { return result.has_value(); }, 6.0);
    EXPECT_FALSE(result.has_value());
    ASSERT_NE(Grid::currentInstance(), nullptr);
    EXPECT_FALSE(grid->showSplash);
    EXPECT_NE(item(0)->blaster, "");  // the end-of-level clearing did not fire it
}

TEST_F(EndTest, TheLoseNoticeSellsOnceAndASecondLossReplacesIt) {
    begin(endtest::redRows(), R"(id="3" moves="20" scores="100000:200000:300000" items="1:2:3")");
    grid->gridData->setMoves(0);
    grid->onLoseNotification();
    auto first = loseNotice();
    ASSERT_NE(first, nullptr);
    first->onBuyMoves();
    first->onBuyMoves();
    EXPECT_EQ(grid->extra_moves, 5);
    grid->gridData->setMoves(0);
    grid->onLoseNotification();
    EXPECT_TRUE(first->isDisposed());
    EXPECT_NE(loseNotice(), first);
}

TEST_F(EndTest, DisposingTheBoardTakesTheBalloonsAndNoticesWithIt) {
    begin(endtest::redRows(), R"(id="3" moves="20" scores="100000:200000:300000" items="1:2:3")");
    grid->onWinNotification(1);
    ASSERT_TRUE(until([&] { return grid->winNotice && !std::dynamic_pointer_cast<notificationWinGame>(grid->winNotice)->ballonsArray.empty(); }, 2.0));
    const int before = root->popupNotificationlayer()->numChildren();
    EXPECT_EQ(before, 8);  // the banner and its seven balloons
    grid->dispose();
    EXPECT_EQ(root->popupNotificationlayer()->numChildren(), 0);
    for (int i = 0; i < 120; ++i) tick();
    EXPECT_EQ(Grid::currentInstance(), nullptr);
}

}  // namespace

namespace {

TEST_F(EndTest, TheClearingFiresEveryBlasterLeftAtOnceAndAColourBombTakesAFreeItemsColour) {
    // A colour bomb in the corner between a key and two stone walls; a line blaster further on.
    std::vector<std::string> rows = {
        "1,1001 1,1002 1,1 1,2 1,3 1,1 1,2 1,3",
        "1,1003 1,1003 1,2 1,3 1,1 1,2 1,3 1,1",
        "1,3 1,1 1,2 1,3 1,1 1,2 1,3 1,1",
        "1,1 1,2 1,3 1,1 1,2 1,3 1,1 1,2",
    };
    begin(rows, R"(id="3" moves="20" scores="100000:200000:300000" items="1:2:3")");
    setBlaster(20, ItemsCons::BLASTER_HORIZONTAL);
    auto bomb = cell(0)->Item();
    auto line = cell(20)->Item();
    grid->gridData->setMoves(0);
    grid->END_GAME = true;
    grid->levelWon = true;
    const auto left = grid->getAllEndGameBlasters(true);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(grid->getAllEndGameBlasters(false).size(), 1u);
    grid->endGamePass();  // the pass ends with the effects started
    EXPECT_TRUE(bomb->activated && line->activated);
    // The bomb's targets are all of one colour, that of a free item: not a key's or a wall's.
    std::shared_ptr<blasterColorBomb> effect;
    for (int i = 0; i < grid->sfxLayer->numChildren(); ++i)
        if (auto e = std::dynamic_pointer_cast<blasterColorBomb>(grid->sfxLayer->getChildAt(i))) effect = e;
    ASSERT_NE(effect, nullptr);
    ASSERT_FALSE(effect->killTargets.empty());
    const int colour = effect->killTargets.front()->Item()->itemType;
    EXPECT_GE(colour, 1);
    EXPECT_LE(colour, 3);
    for (auto* target : effect->killTargets) EXPECT_EQ(target->Item()->itemType, colour);
    EXPECT_TRUE(Destroy::blastersRunning());
    EXPECT_FALSE(grid->showSplash);
    EXPECT_TRUE(grid->getAllEndGameBlasters(true).empty());
    // Once every effect has finished the decision comes: no move left, exit "win".
    ASSERT_TRUE(until([&] { return result.has_value(); }, 15.0));
    EXPECT_EQ(result->status, "win");
}

}  // namespace
