// The lose popup on the started application: the level just lost, its booster row at the
// lose popup's heights, Try again and the close button.
#include "LevelPopupsTestKit.h"

#include "game/ActionsFlow.h"
#include "game/Common/Popups/level/PopLoseLevel.h"
#include "game/GamePlay/levelResult.h"

namespace tozzle::test {
namespace {

class PopLoseLevelTest : public LevelPopupsTest {
protected:
    std::shared_ptr<PopLoseLevel> lose(int level) {
        ActionsFlow::getInstance().createGamePlay(level);
        return open<PopLoseLevel>(levelResult{});
    }
};

TEST_F(PopLoseLevelTest, TryAgainClosesThePopupAndStartsTheLostLevelAgain) {
    startWithPlayer({3, 3, 3, 0});
    auto popup = lose(2);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->levelId(), 2);
    EXPECT_TRUE(shows(*popup->bg(), "pop/pop_gr2"));
    EXPECT_EQ(popup->tryButton()->text(), "Try again");
    EXPECT_EQ(popup->leaderBoard()->items().size(), 1u);  // the own row of level 2
    tapOn(*popup->tryButton());
    EXPECT_TRUE(popup->isDisposed());
    EXPECT_EQ(PopupsManager::openPopupCount(), 0);
    EXPECT_EQ(ActionsFlow::getInstance().touchLevel(), 2);
}

TEST_F(PopLoseLevelTest, TheCloseButtonFadesOutAndTheMapStays) {
    startWithPlayer({3, 0});
    auto popup = lose(1);
    sounds.clear();
    tapOn(*popup->closeButton());
    run(PopBaseClass::FADE_TIME + 0.05);
    EXPECT_TRUE(popup->isDisposed());
    EXPECT_EQ(ActionsFlow::getInstance().touchLevel(), 1);
}

TEST_F(PopLoseLevelTest, ABoosterBoughtHereIsOwnedAtOnce) {
    startWithPlayer({3, 3, 3, 0}, 50);  // level 4 open: the five moves (from 3) can be bought
    auto popup = lose(1);
    const auto& row = popup->boosters();
    ASSERT_TRUE(row._bst[2]);
    const double du = AppConfig::resourceSize().scaleFactor();
    EXPECT_DOUBLE_EQ(row._bstStage[1]->y(), 1350 * du);  // the lose popup's heights
    EXPECT_DOUBLE_EQ(row._bstStage[2]->y(), 1450 * du);
    tapOn(*row._bst[2]);
    EXPECT_EQ(profile->products()->getProductQuantity(ProductService::BST_5MOVES), 3);  // a pack of three
    EXPECT_DOUBLE_EQ(profile->ingameCrystals(), 43);  // the discounted 7
    EXPECT_EQ(row._bstTF[2]->text(), "Ready!");
}

}  // namespace
}  // namespace tozzle::test
