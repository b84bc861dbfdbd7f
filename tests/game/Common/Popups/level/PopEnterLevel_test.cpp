// The level entry popup on the started application: opened by a tap on the map, its goal
// by the level file, its stars from the stored progress dropping in on the stepped clock,
// its booster row, Play and the close button.
#include "LevelPopupsTestKit.h"

#include "game/ActionsFlow.h"
#include "game/Map/MapManager.h"
#include "game/Services/kontagent/KontagentModuleBase.h"

namespace tozzle::test {
namespace {

using PS = ProductService;

class PopEnterLevelTest : public LevelPopupsTest {};

TEST_F(PopEnterLevelTest, AMapTapOpensTheLevelsPopupWithTheMapAsItsSource) {
    startWithPlayer({3, 0});
    MapManager::getInstance()->dispatchEventWith(MapManager::TOUCH_ON_LEVEL, false, 2);
    auto popup = top<PopEnterLevel>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->levelId(), 2);
    EXPECT_EQ(popup->data().from, std::optional<std::string>(KontagentModuleBase::ST2_MAP));
    // A second tap while it is open opens nothing more.
    MapManager::getInstance()->dispatchEventWith(MapManager::TOUCH_ON_LEVEL, false, 1);
    EXPECT_EQ(PopupsManager::openPopupCount(), 1);
}

TEST_F(PopEnterLevelTest, TheGoalStripFollowsTheChoiceTable) {
    struct Case {
        const char* name;
        int level;
        int kind, count;
    };
    startWithPlayer({3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3});
    for (const Case& c : std::vector<Case>{{"points", 1, 0, 1},
                                           {"grass", 5, 2, 24},
                                           {"keys", 9, 3, 3},
                                           {"keys before grass", 12, 3, 4},
                                           {"not in the file", 999, 0, 1}}) {
        auto popup = open<PopEnterLevel>(EnterLevelData{c.level, std::nullopt});
        ASSERT_TRUE(popup) << c.name;
        EXPECT_EQ(popup->goalKind(), c.kind) << c.name;
        EXPECT_EQ(popup->goalCount(), c.count) << c.name;
        auto* picture = dynamic_cast<platform::Image*>(popup->goalStrip()->getChildAt(0).get());
        ASSERT_TRUE(picture);
        EXPECT_TRUE(shows(*picture, "pop/goal/g" + std::to_string(c.kind))) << c.name;
        // The strip stands in the content, its band under the content on the popup.
        EXPECT_EQ(popup->goalStrip()->parent(), popup->content().get());
        EXPECT_LT(popup->getChildIndex(popup->goalBand().get()), popup->getChildIndex(popup->content().get()));
        EXPECT_EQ(popup->bstList().empty(), c.level == 999) << c.name;
        PopupsManager::killPopup();
    }
}

TEST_F(PopEnterLevelTest, AnEndlessLevelShowsThreeAndAnUnknownBoosterLeavesItsSlotEmpty) {
    startWithPlayer({0});
    useLevelFile("levels_odd.xml", "odd");
    auto popup = open<PopEnterLevel>(EnterLevelData{1, std::nullopt});
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->goalKind(), 0);
    EXPECT_EQ(popup->goalCount(), 3);
    const auto& row = popup->boosters();
    EXPECT_TRUE(row._bst[0]);
    EXPECT_FALSE(row._bst[1]);  // "lives_refill" is no booster
    EXPECT_TRUE(row._bst[2]);
    bool warned = false;
    for (const auto& line : logLines()) warned |= line.find("undefined product type: lives_refill") != std::string::npos;
    EXPECT_TRUE(warned);
    PopupsManager::killPopup();

    // A level without a "bst" attribute has an empty row.
    popup = open<PopEnterLevel>(EnterLevelData{2, std::nullopt});
    ASSERT_TRUE(popup);
    for (const auto& button : popup->boosters()._bst) EXPECT_FALSE(button);
}

TEST_F(PopEnterLevelTest, StarsFromTheProgressDropInOnceOnTheSteppedClock) {
    startWithPlayer({2, 0}, 100, 768, 1024);
    PopupsManager::createPopup<PopEnterLevel>(EnterLevelData{1, std::nullopt}, 0, true);
    frame();  // the first layout
    auto popup = top<PopEnterLevel>();
    ASSERT_TRUE(popup);
    const auto& stars = popup->stars();
    ASSERT_EQ(stars.size(), 3u);
    auto stageY = [&](int i) { return popup->content()->localToGlobal({stars[i]->x(), stars[i]->y()}).y; };
    // All above the stage at the start; the right star starts 0.4 s later than the middle.
    for (int i = 0; i < 3; ++i) EXPECT_LT(stageY(i), 0) << i;
    run(0.5);
    EXPECT_GT(stageY(0), 0);
    EXPECT_LT(stageY(2), 0);
    // The shadow follows its star.
    EXPECT_DOUBLE_EQ(popup->starShadows()[0]->y(), stars[0]->y());
    run(1.8);
    const double rest[3] = {340, 460, 460};
    const double du = AppConfig::resourceSize().scaleFactor();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(stars[i]->y(), rest[i] * du, 0.01) << i;
    EXPECT_TRUE(shows(*stars[0], "pop/star_on"));
    EXPECT_TRUE(shows(*stars[1], "pop/star_on"));
    EXPECT_TRUE(shows(*stars[2], "pop/star_off"));
    // The grown "star_on" images are gone: the two lit stars are the only ones showing it.
    int showingOn = 0;
    for (const auto& child : popup->content()->children())
        if (auto* image = dynamic_cast<platform::Image*>(child.get()); image && shows(*image, "pop/star_on")) ++showingOn;
    EXPECT_EQ(showingOn, 2);

    // A turn lays the popup out again and fades it in again, but the stars stay.
    sounds.clear();
    ASSERT_TRUE(platform::Runtime::instance().turnDevice(platform::Orientation::RotatedLeft));
    frame();
    EXPECT_LT(popup->alpha(), 1);
    EXPECT_EQ(sounds, std::vector<std::string>{"snd_click_v1"});
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(stars[i]->y(), rest[i] * du, 0.01) << i;
    EXPECT_TRUE(shows(*stars[1], "pop/star_on"));
}

TEST_F(PopEnterLevelTest, ClosingDuringTheDropEndsItsTweens) {
    startWithPlayer({3});
    PopupsManager::createPopup<PopEnterLevel>(EnterLevelData{1, std::nullopt}, 0, true);
    frame();
    std::weak_ptr<PopEnterLevel> popup = top<PopEnterLevel>();
    auto clock = popup.lock()->clock();
    PopupsManager::killPopup();
    EXPECT_FALSE(starter->engine().juggler().contains(clock));
    run(2);  // nothing of the drop runs on a disposed popup
    EXPECT_EQ(PopupsManager::openPopupCount(), 0);
}

TEST_F(PopEnterLevelTest, PlayClosesThePopupFirstThenStartsTheLevel) {
    startWithPlayer({3, 0});
    for (const auto& data : std::vector<std::any>{std::any{}, EnterLevelData{2, std::string("PreviousLevel")}}) {
        auto popup = open<PopEnterLevel>(data);
        ASSERT_TRUE(popup);
        const int level = popup->levelId();
        tapOn(*popup->playButton());
        EXPECT_TRUE(popup->isDisposed());
        EXPECT_EQ(PopupsManager::openPopupCount(), 0);
        EXPECT_EQ(ActionsFlow::getInstance().touchLevel(), level);
    }
}

TEST_F(PopEnterLevelTest, TheCloseButtonFadesThePopupOutAndStartsNothing) {
    startWithPlayer({3, 0});
    auto popup = open<PopEnterLevel>(EnterLevelData{2, std::nullopt});
    tapOn(*popup->closeButton());
    EXPECT_FALSE(popup->isDisposed());  // fading out
    run(PopBaseClass::FADE_TIME + 0.05);
    EXPECT_TRUE(popup->isDisposed());
    EXPECT_EQ(ActionsFlow::getInstance().touchLevel(), 0);
}

// Level 1 names the cross blaster (open from level 9), the colour bomb (15) and the five
// moves (3).
TEST_F(PopEnterLevelTest, TheBoosterRowShowsLockedPricedAndOwnedBoosters) {
    startWithPlayer({3, 3, 3, 3, 3, 3, 3, 3, 0});  // level 9 is the last open one
    profile->products()->setProductQuantity(PS::BST_5MOVES, 2);
    auto popup = open<PopEnterLevel>(EnterLevelData{1, std::nullopt});
    const auto& row = popup->boosters();
    struct Slot {
        const char* button;
        const char* stage;
        bool touchable;
        double scale;
        const char* text;
        bool icon;
    };
    const Slot expected[3] = {{"pop/bst/bst_crossblaster", "pop/bst_stage0", true, 1, "9", true},
                              {"pop/bst/bst_colorbomb_off", "pop/bst_stage0", false, 1, "11", true},
                              {"pop/bst/bst_5moves", "pop/bst_stage1", false, 1.1, "Ready!", false}};
    for (int k = 0; k < 3; ++k) {
        const Slot& e = expected[k];
        ASSERT_TRUE(row._bst[k]) << k;
        EXPECT_TRUE(shows(*row._bst[k], e.button)) << k;
        EXPECT_TRUE(shows(*row._bstStage[k], e.stage)) << k;
        EXPECT_EQ(row._bst[k]->touchable(), e.touchable) << k;
        EXPECT_DOUBLE_EQ(row._bst[k]->scaleX(), e.scale) << k;
        EXPECT_EQ(row._bstTF[k]->text(), e.text) << k;
        EXPECT_EQ(bool(row._bstIco[k]), e.icon) << k;
        if (e.icon) {
            EXPECT_TRUE(shows(*row._bstIco[k], "pop/price_gold"));
        }
    }
    // The discounted prices are kept for the purchase.
    EXPECT_EQ(row._prices.at(PS::BST_CROSSBLASTER).discId, PS::DS_BEGIN_LEVEL);
}

TEST_F(PopEnterLevelTest, ABoughtBoosterRebuildsTheRowAsOwnedAndAShortBalanceOpensTheShop) {
    startWithPlayer({3, 3, 3, 3, 3, 3, 3, 3, 0}, 10);
    auto popup = open<PopEnterLevel>(EnterLevelData{1, std::nullopt});
    auto oldButton = popup->boosters()._bst[0];
    tapOn(*oldButton);
    EXPECT_DOUBLE_EQ(profile->ingameCrystals(), 1);  // the discounted 9
    EXPECT_EQ(profile->products()->getProductQuantity(PS::BST_CROSSBLASTER), 3);  // a pack of three
    const auto& row = popup->boosters();
    EXPECT_NE(row._bst[0], oldButton);
    EXPECT_TRUE(oldButton->isDisposed());
    EXPECT_TRUE(shows(*row._bstStage[0], "pop/bst_stage1"));
    EXPECT_EQ(row._bstTF[0]->text(), "Ready!");
    EXPECT_FALSE(row._bst[0]->touchable());

    // The five moves cost 7 with the discount: one bar is too few.
    auto fiveMoves = row._bst[2];
    tapOn(*fiveMoves);
    EXPECT_EQ(shops, std::vector<std::string>{"bars"});
    EXPECT_EQ(row._bst[2], fiveMoves);
    EXPECT_DOUBLE_EQ(profile->ingameCrystals(), 1);
}

}  // namespace
}  // namespace tozzle::test
