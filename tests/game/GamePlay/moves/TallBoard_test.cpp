#include "MovesFixture.h"

using namespace tozzle;
using movestest::MovesTest;

namespace {

// A board of 12 rows with a wall in its top row: it scrolls up to show rows 0 to 8.
class TallBoard : public MovesTest {
protected:
    void SetUp() override {
        MovesTest::SetUp();
        auto rows = boardtest::plainRows(12, "1,1");
        rows[0] = "1,1003 1,1 1,1 1,1 1,1 1,1 1,1 1,1";
        start(boardtest::levelXml(rows, movestest::kAttrs));
    }
};

TEST_F(TallBoard, TouchesWaitForTheScrollAndALineHidesOnlyWhatIsInView) {
    frames(2);
    ASSERT_TRUE(grid->gridTween);
    drag({40, 41, 42});  // in view from the low start to the top
    EXPECT_EQ(RemoveManager::getInstance().count(), 0);
    EXPECT_EQ(moves(), 20);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(rest());

    setBlaster(67, ItemsCons::BLASTER_VERTICAL);  // row 8, the window's lowest row
    auto before = snapshot();
    item(67)->setVisible(false);
    item(67)->removeWith = Destroy::SELECT;
    Destroy::start();
    ASSERT_TRUE(rest());
    const auto gone = removed(before);
    for (int row = 0; row <= 8; ++row) EXPECT_EQ(gone.count(row * 8 + 3), 1u) << row;
    for (int row = 9; row <= 11; ++row) EXPECT_EQ(gone.count(row * 8 + 3), 0u) << row;
    EXPECT_EQ(moves(), 20);  // a blaster fired on its own is no move

    // Once the board stands, the same chain is taken.
    drag({40, 41, 42});
    ASSERT_TRUE(rest());
    EXPECT_EQ(moves(), 19);
}

}  // namespace
