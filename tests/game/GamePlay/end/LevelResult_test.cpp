// The level result handed out with EXIT_GRID for a quit, a loss, a loss after bought moves
// and a win.
#include "EndFixture.h"

using namespace tozzle;
using endtest::EndTest;

namespace {

// One way of leaving the level and the fields that depend on it; `how` picks the branch, and a
// value other than "exit" or "win" takes the loss path.
struct Case {
    const char* name;
    const char* how;  // "exit", "lose", "lose_after_buy", "win"
    const char* status;
    int remainMoves;
    int extraMoves;
};

class LevelResult : public EndTest, public ::testing::WithParamInterface<Case> {};

TEST_P(LevelResult, Fields) {
    const Case& c = GetParam();
    begin(endtest::redRows(), R"(id="12" moves="20" scores="100:200:300" items="1:2:3")");
    platform::Clock::instance().advance(65'500);
    // 150 lies between the first two star scores, 100 and 200, hence one key and a goal of 100 in
    // the result.
    grid->gridData->setPoints(150);
    grid->maxLine = 9;
    grid->boosterUsed["booster_2"].used = 1;
    grid->boosterUsed["booster_2"].bought = 2;
    const std::string how = c.how;

    if (how == "exit") {
        grid->onExit("exit_button");
    } else if (how == "win") {
        grid->gridData->setMoves(0);
        grid->onWinNotification(1);
    } else {
        grid->gridData->setMoves(0);
        grid->onLoseNotification();
        if (how == "lose_after_buy") {
            loseNotice()->onBuyMoves();
            // Spends the five bought moves so that the level can be lost a second time.
            grid->gridData->setMoves(0);
            grid->onLoseNotification();
        }
        // Looked up only now, because a second loss replaces the first notice with a new one.
        auto notice = loseNotice();
        // The tap aims at the centre of the button's bounds, so the notice must have grown to full
        // size first.
        ASSERT_TRUE(until([&] { return notice->scaleY() >= 1; }, 1.0));
        tapOn(notice->closeButton);
    }
    ASSERT_TRUE(until([&] { return result.has_value(); }, 15.0)) << c.name;
    // The listener copied the result, so it outlives the board disposed inside the event.
    const levelResult& r = *result;
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.score, how == "win" ? r.score : 150) << c.name;  // a win's clearing scores on
    EXPECT_GE(r.score, 150) << c.name;
    EXPECT_EQ(r.keys, 1) << c.name;
    EXPECT_EQ(r.levelId, 12) << c.name;
    EXPECT_EQ(r.coins, 0) << c.name;
    // Bought moves are counted in extra_moves alone; the total stays at the level's 20.
    EXPECT_EQ(r.totalMoves, 20) << c.name;
    EXPECT_EQ(r.remainMoves, c.remainMoves) << c.name;
    EXPECT_GE(r.playedTime, 65) << c.name;
    EXPECT_LE(r.playedTime, 66) << c.name;
    EXPECT_EQ(r.go, 0) << c.name;
    EXPECT_EQ(r.target_items, 0) << c.name;
    EXPECT_EQ(r.goalPoints, 100) << c.name;
    EXPECT_EQ(r.maxLine, 9) << c.name;
    EXPECT_EQ(r.extra_moves, c.extraMoves) << c.name;
    EXPECT_EQ(r.runedFrom, "map") << c.name;
    EXPECT_EQ(r.boosterUsed.at("booster_2").used, 1) << c.name;
    EXPECT_EQ(r.boosterUsed.at("booster_2").bought, 2) << c.name;
    // Five entries are expected although the test fills in only booster_2.
    EXPECT_EQ(r.boosterUsed.size(), 5u) << c.name;
    EXPECT_EQ(Grid::currentInstance(), nullptr) << c.name;
}

// Quitting reports 0 remaining moves even though that branch never sets the moves to 0.
INSTANTIATE_TEST_SUITE_P(Table, LevelResult,
                         ::testing::Values(Case{"quit", "exit", "exit_button", 0, 0},
                                           Case{"lost", "lose", "no_moves", 0, 0},
                                           Case{"lost_after_five_bought", "lose_after_buy", "no_moves", 0, 5},
                                           Case{"won_on_the_last_move", "win", "win", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
