// A small level played headless from its first touch to EXIT_GRID, the board disposed by
// the receiver inside the event, and the frames after it.
#include "EndFixture.h"

using namespace tozzle;
using endtest::EndTest;

namespace {

TEST_F(EndTest, PlayedFromTheFirstTouchToTheExit) {
    begin(endtest::redRows(), R"(id="5" moves="3" scores="50:60:70" items="1")");
    std::weak_ptr<Grid> board = grid;
    drag({0, 1, 2});
    ASSERT_TRUE(until([&] { return result.has_value(); }, 40.0));
    EXPECT_EQ(result->status, "win");
    EXPECT_EQ(result->remainMoves, 2);  // the chain cost one of three moves
    EXPECT_EQ(result->keys, 3);
    EXPECT_EQ(Grid::currentInstance(), nullptr);
    grid.reset();
    // Nothing of the level runs after it: the board and its clock are gone.
    for (int i = 0; i < 180; ++i) tick();
    EXPECT_TRUE(board.expired());
    EXPECT_EQ(root->popupNotificationlayer()->numChildren(), 0);
}

}  // namespace
