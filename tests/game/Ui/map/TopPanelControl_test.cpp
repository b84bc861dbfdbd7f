// The top panel on the map of the started application: the lives countdown on the
// application clock, the counts and their caps, and what its areas open.
#include "MapSceneKit.h"

#include "game/Services/purchase/ShopPopups.h"
#include "game/Ui/map/TopPanelControl.h"

namespace tozzle::test {
namespace {

class TopPanelTest : public MapSceneTest {
protected:
    // Goes through the flow's main panel, so the tests call enterMap() before they use it.
    TopPanelControl& panel() { return *flow().mainPanel()->topPanel(); }
    // The number a digit batch shows, read back from its pictures.
    static std::string shown(const platform::Sprite& batch) {
        // Takes the children in order and compares each with the ten digit textures. A child that
        // matches none gives '?', so a wrong picture spoils the result instead of being skipped.
        std::string digits;
        for (int i = 0; i < batch.numChildren(); ++i) {
            auto* image = dynamic_cast<const platform::Image*>(batch.getChildAt(i).get());
            char digit = '?';
            for (char d = '0'; d <= '9'; ++d)
                if (image && image->texture() == texture(std::string("com/num1/") + d)) digit = d;
            digits += digit;
        }
        return digits;
    }
};

TEST_F(TopPanelTest, TheCountdownAndTheLivesFollowTheClock) {
    startOnline();
    enterMap();
    // With all five lives there is nothing to wait for, and the countdown rests at zero.
    EXPECT_EQ(panel().countdown()->text(), "00:00");
    EXPECT_EQ(panel().livesDigit()->texture(), texture("mp/num0/5"));

    profile()->setLives(4);
    EXPECT_EQ(panel().livesDigit()->texture(), texture("mp/num0/4"));
    struct Step {
        int seconds;
        const char* countdown;
        const char* lives;
    };
    // The steps add up against a wait of 1800 s for one life: after 1 s 1799 s remain (29:59),
    // after 1739 s 61 s (01:01), after 1799 s one second, and at 1800 s the fifth life arrives.
    for (const Step& step : {Step{1, "29:59", "mp/num0/4"}, Step{1738, "01:01", "mp/num0/4"},
                             Step{60, "00:01", "mp/num0/4"}, Step{1, "00:00", "mp/num0/5"}}) {
        passSeconds(step.seconds);
        EXPECT_EQ(panel().countdown()->text(), step.countdown) << step.seconds;
        EXPECT_EQ(panel().livesDigit()->texture(), texture(step.lives)) << step.seconds;
    }
}

TEST_F(TopPanelTest, CountsAreCutToWholeNumbersWithinTheirCaps) {
    startOnline();
    enterMap();
    struct Case {
        double value;
        const char* coins;
        const char* bars;
    };
    // Coins stop at 99999 and bars at 9999, so 12345 is shown whole as coins but capped as bars.
    // Fractions are cut, not rounded (2.7 gives 2), and negative values show 0.
    for (const Case& c : {Case{123456, "99999", "9999"}, Case{12345, "12345", "9999"}, Case{-5, "0", "0"},
                          Case{2.7, "2", "2"}, Case{0, "0", "0"}}) {
        profile()->setIngameCoins(c.value);
        profile()->setIngameCrystals(c.value);
        EXPECT_EQ(shown(*panel().coinCount()), c.coins) << c.value;
        EXPECT_EQ(shown(*panel().barCount()), c.bars) << c.value;
    }
    // Both batches stand centred on their spots; only the current ones are on the panel.
    EXPECT_EQ(panel().coinCount()->parent(), &panel());
    EXPECT_NEAR(panel().coinCount()->x(), 666, 1);
    EXPECT_NEAR(panel().barCount()->x(), 376, 1);
    int batches = 0;
    // Counts direct children only; the digit pictures lie inside the batches. After five values
    // for each count, a replaced batch left on the panel would raise the number above two.
    for (int i = 0; i < panel().numChildren(); ++i) batches += dynamic_cast<platform::Sprite*>(panel().getChildAt(i).get()) != nullptr;
    EXPECT_EQ(batches, 2);
}

TEST_F(TopPanelTest, TheLivesAreasOpenTheLivesPopupOnlyBelowFullLivesAndTheShopsAlways) {
    startOnline();
    enterMap();
    std::vector<std::string> opened;
    // Recorders take the place of the three popups, in the order coins, bars, lives.
    ShopPopups::install({[&] { opened.push_back("coins"); }, [&] { opened.push_back("bars"); },
                         [&] { opened.push_back("lives"); }});
    tapOn(*panel().livesArea());
    tapOn(*panel().secondLivesArea());
    EXPECT_TRUE(opened.empty());  // five lives

    profile()->setLives(4);
    tapOn(*panel().livesArea());
    tapOn(*panel().secondLivesArea());
    tapOn(*panel().coinsArea());
    tapOn(*panel().barsArea());
    // Both lives areas lead to the same popup, hence "lives" twice.
    EXPECT_EQ(opened, (std::vector<std::string>{"lives", "lives", "coins", "bars"}));
    // The recorders refer to the local vector, so they must be dropped before it goes out of
    // scope.
    ShopPopups::reset();
}

}  // namespace
}  // namespace tozzle::test
