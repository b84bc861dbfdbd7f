// Boosters applied through the touch layer on seeded boards: dragged (or tapped) from the bar,
// confirmed in the dialog, with their effect on points, moves, goals, the player's stock and
// the level's result; and the cases where nothing is applied and nothing is used.
#include <functional>

#include "BoostersFixture.h"
#include "game/Common/Popups/BuyNotification.h"
#include "game/GamePlay/Actions/Tractor.h"
#include "game/GamePlay/Actions/brolly.h"
#include "game/GamePlay/Elements/Blasters/blasterCrossHorizontal.h"
#include "game/GamePlay/levelResult.h"

using namespace tozzle;
using boosterstest::BoostersTest;
using boosterstest::resetPlayerServices;
using boosterstest::kTop0;
using boosterstest::kTop1;
using PS = ProductService;

namespace {

class BoostersApply : public BoostersTest {
protected:
    // The level's result as the board hands it on at its exit.
    levelResult exitResult() {
        levelResult out;
        grid->addEventListener(Grid::EXIT_GRID, [&out](platform::Event& e) { out = *e.dataAs<levelResult>(); });
        grid->onExit("exit_button");
        return out;
    }
    std::vector<std::weak_ptr<ItemSample>> snapshot() const {
        std::vector<std::weak_ptr<ItemSample>> out;
        for (const auto& c : grid->gridCeils) out.push_back(c->Item());
        return out;
    }
    static bool gone(const std::vector<std::weak_ptr<ItemSample>>& before, int index) { return before[index].expired(); }
};

TEST_F(BoostersApply, EachBoosterOnASeededBoard) {
    struct Case {
        const char* name;
        int slot;
        std::string row4;  // row 4 of the board (cells 32 to 39)
        int target;        // -1: tapped
        int points, moves, walls;
        std::function<void(const std::vector<std::weak_ptr<ItemSample>>&)> check;
    };
    const std::vector<Case> cases = {
        {"line booster: its row and column", 0, kTop0, 36, 16 * 50, 20, 0,
         [this](const auto& before) {
             for (int i : {32, 35, 39, 4, 12, 68}) EXPECT_TRUE(gone(before, i)) << i;
             for (int i : {27, 45, 0}) EXPECT_FALSE(gone(before, i)) << i;
         }},
        {"colour bomb: the item becomes one", 1, kTop0, 36, 0, 20, 0,
         [this](const auto& before) {
             EXPECT_FALSE(gone(before, 36));
             EXPECT_EQ(item(36)->itemType, ItemsCons::COLOR_BOMB);
         }},
        {"hammer: a three-layer box goes whole", 2, "1,2 1,3 1,2 1,3 1,1004:b3 1,3 1,2 1,3", 36, 50, 20, 0,
         [](const auto& before) {
             EXPECT_TRUE(gone(before, 36));
             EXPECT_FALSE(gone(before, 35));
         }},
        {"hammer: a wall counts toward the walls goal", 2, "1,2 1,3 1,2 1,3 1,1003 1,3 1,2 1,3", 36, 50, 20, 1, {}},
        {"hammer: only the ice of an iced item", 2, "1,2 1,3 1,2 1,3 1,2:i 1,3 1,2 1,3", 36, 50, 20, 0,
         [this](const auto& before) {
             EXPECT_FALSE(gone(before, 36));
             EXPECT_EQ(item(36)->itemModification, "");
         }},
        {"tractor: three rows", 3, kTop0, 36, 24 * 50, 20, 0,
         [](const auto& before) {
             for (int i = 24; i < 48; ++i) EXPECT_TRUE(gone(before, i)) << i;
             EXPECT_FALSE(gone(before, 23));
             EXPECT_FALSE(gone(before, 48));
         }},
        {"five moves: tapped", 4, kTop0, -1, 0, 25, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        askToUse(c.slot, c.target, c.row4);
        if (HasFatalFailure()) return;
        EXPECT_EQ(bar().productIcon, nullptr);
        EXPECT_EQ(owned(c.slot), 2);  // nothing is used before "yes"
        const auto before = snapshot();
        answer(true);
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_EQ(owned(c.slot), 1);
        EXPECT_EQ(bar()._lbTF[c.slot]->text(), "1");
        if (c.slot == 3) {
            ASSERT_NE(bar().tractorAnimation, nullptr);
            EXPECT_EQ(bar().tractorAnimation->parent(), grid.get());
            // While it drives, a touch on any booster is refused.
            dragToCell(2, 60, false);
            EXPECT_EQ(bar().productIcon, nullptr);
            touch(platform::TouchPhase::Ended, cellOnStage(60));
        }
        ASSERT_TRUE(rest());
        EXPECT_EQ(bar().tractorAnimation, nullptr);
        EXPECT_EQ(grid->gridData->points(), c.points);
        EXPECT_EQ(grid->gridData->moves(), c.moves);  // boosters cost no move
        EXPECT_EQ(grid->gridData->breakWalls(), c.walls);
        if (c.check) c.check(before);
        const auto result = exitResult();
        for (int i = 0; i < BoostersControl::SLOTS; ++i) {
            EXPECT_EQ(result.boosterUsed.at(BoostersControl::usedKey(i)).used, i == c.slot ? 1 : 0) << i;
            EXPECT_EQ(result.boosterUsed.at(BoostersControl::usedKey(i)).bought, 0) << i;
        }
        EXPECT_EQ(result.extra_moves, c.slot == 4 ? 5 : 0);
        leave();
    }
}

TEST_F(BoostersApply, NothingOpensWithoutATargetAndNoLeavesAllAsItWas) {
    auto rows = boosterstest::plainBoard();
    rows[4] = "1,1002 1,1003 1,2 1,3 1,2 1,3 1,2 1,3";
    play(rows);
    // A tap on an owned board booster, a release over a refused cell or off the board.
    touch(platform::TouchPhase::Began, buttonOnStage(2));
    touch(platform::TouchPhase::Ended, buttonOnStage(2));
    EXPECT_EQ(dialog(), nullptr);
    dragToCell(0, 32);
    EXPECT_EQ(dialog(), nullptr);
    dragTo(2, {2, 2});
    EXPECT_EQ(dialog(), nullptr);
    // "No" changes nothing.
    dragToCell(2, 36);
    ASSERT_NE(dialog(), nullptr);
    answer(false);
    frames(30);
    EXPECT_EQ(owned(2), 2);
    EXPECT_TRUE(item(36)->visible());
    EXPECT_EQ(item(36)->selectedImage, nullptr);
    EXPECT_EQ(grid->boosterUsed["booster_3"].used, 0);
}

TEST_F(BoostersApply, AConfirmationFindsTheBoardChangedAndUsesNothing) {
    struct Case {
        const char* name;
        int slot;
        std::string row4;
        int target;
        std::function<void()> meanwhile;  // while the dialog is open
    };
    const std::vector<Case> cases = {
        {"a reward drop turns the target into a blaster", 0, kTop0, 36,
         [this] { brolly::create(cell(36), ItemsCons::BLASTER_HORIZONTAL, item(36)->itemType); }},
        {"the level is lost", 4, kTop0, -1, [this] { grid->onLoseNotification(); }},
        {"the level is won", 1, kTop0, 36, [this] { grid->onWinNotification(1); }},
        {"a hammer while a blaster runs", 2, kTop0, 36,
         [this] { blasterCrossHorizontal::create(cell(10)); }},
        {"a tractor over trees and cans only", 3, "1,2:t 1,3:t 1,2:t 1,3:t 1,2:t 1,3:t 1,2:t 1,3:t", 36,
         [this] {
             // Rows 3 and 5 turn into cans: the sweep would remove nothing.
             for (int i : {24, 25, 26, 27, 28, 29, 30, 31, 40, 41, 42, 43, 44, 45, 46, 47}) {
                 item(i)->itemModification = "k";
                 item(i)->updateItemSkin();
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        askToUse(c.slot, c.target, c.row4);
        if (HasFatalFailure()) return;
        const int points = grid->gridData->points(), moves = grid->gridData->moves();
        c.meanwhile();
        answer(true);
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_EQ(owned(c.slot), 2);
        EXPECT_EQ(grid->boosterUsed[BoostersControl::usedKey(c.slot)].used, 0);
        EXPECT_EQ(bar().tractorAnimation, nullptr);
        frames(5);
        if (c.slot == 4 || c.slot == 3) {
            EXPECT_EQ(grid->gridData->moves(), moves);
            EXPECT_EQ(grid->gridData->points(), points);
        }
        leave();
    }
}

}  // namespace

namespace {

class BoosterOffer : public BoostersTest {
protected:
    std::shared_ptr<BuyNotification> offer() const { return std::dynamic_pointer_cast<BuyNotification>(bar()._buyConfirmation); }
    void tapOn(const platform::DisplayObject& o) {
        const auto b = o.getBounds(&harness->stage());
        const platform::Point p{b.x + b.width / 2, b.y + b.height / 2};
        touch(platform::TouchPhase::Began, p);
        touch(platform::TouchPhase::Ended, p);
    }
    void touchButton(int slot) {
        touch(platform::TouchPhase::Began, buttonOnStage(slot));
        touch(platform::TouchPhase::Ended, buttonOnStage(slot));
    }
};

TEST_F(BoosterOffer, ABoosterThePlayerLacksIsOfferedAndBoughtOnlyWhenPaid) {
    auto player = login(15, 0);
    play();
    // After the start, which installs the game's own shop openers: this records where they lead.
    std::vector<std::string> shops;
    ShopPopups::install({[&] { shops.push_back("coins"); }, [&] { shops.push_back("bars"); }, {}});
    // Closing buys nothing.
    touchButton(2);
    ASSERT_NE(offer(), nullptr);
    EXPECT_EQ(offer()->productId(), PS::BST_HAMMER);
    EXPECT_EQ(offer()->parent(), grid->frontLayer());
    EXPECT_DOUBLE_EQ(offer()->content()->scaleX(), bar().scaleX());
    tapOn(*offer()->closeButton());
    EXPECT_EQ(offer(), nullptr);
    EXPECT_EQ(player->ingameCrystals(), 100);

    // Too few bars: the bar shop opens, the offer stays, nothing is counted.
    touchButton(2);
    ASSERT_NE(offer(), nullptr);
    player->setIngameCrystals(3);
    tapOn(*offer()->buyButton());
    EXPECT_EQ(shops, std::vector<std::string>{"bars"});
    ASSERT_NE(offer(), nullptr);
    EXPECT_EQ(grid->boosterUsed["booster_3"].bought, 0);
    EXPECT_EQ(owned(2), 0);

    // Paid: the offer goes, the stock is the product's value, the slot counts one bought.
    player->setIngameCrystals(100);
    tapOn(*offer()->buyButton());
    EXPECT_EQ(offer(), nullptr);
    EXPECT_EQ(player->ingameCrystals(), 92);
    EXPECT_EQ(owned(2), 3);
    EXPECT_EQ(bar()._lbTF[2]->text(), "3");
    EXPECT_EQ(grid->boosterUsed["booster_3"].bought, 1);
    // Now owned, the booster drags.
    dragToCell(2, 20, false);
    EXPECT_NE(bar().productIcon, nullptr);
    touch(platform::TouchPhase::Moved, buttonOnStage(2));
    touch(platform::TouchPhase::Ended, buttonOnStage(2));
    ASSERT_EQ(dialog(), nullptr);
    // An offer still open when the level is left goes with it.
    touchButton(0);
    ASSERT_NE(offer(), nullptr);
    std::weak_ptr<BuyNotification> open = offer();
    leave();
    EXPECT_TRUE(open.expired() || open.lock()->isDisposed());
}

}  // namespace
