// The win popup on the started application: its button by the map marker, the stars by the
// best result, their scale-in with sparkles and fireworks on the stepped clock, the score
// strip, the hand-over to the scene flow and the layout after turns of the device.
#include "LevelPopupsTestKit.h"

#include "game/ActionsFlow.h"
#include "game/Common/Popups/level/PopWinLevel.h"
#include "game/GamePlay/levelResult.h"

namespace tozzle::test {
namespace {

class PopWinLevelTest : public LevelPopupsTest {
protected:
    // The player has just played `level`, earning this score.
    std::shared_ptr<PopWinLevel> win(int level, int score) {
        ActionsFlow::getInstance().createGamePlay(level);
        levelResult result;
        result.levelId = level;
        result.score = score;
        return open<PopWinLevel>(result);
    }
    int postWins(bool openNext) const {
        int n = 0;
        for (const auto& line : logLines())
            n += line.find(std::string("Post win level: ") + (openNext ? "true" : "false")) != std::string::npos;
        return n;
    }
};

TEST_F(PopWinLevelTest, TheCurveOvershootsToOneAndAQuarterHalfway) {
    EXPECT_DOUBLE_EQ(PopWinLevel::starScaleCurve(0), 0);
    EXPECT_DOUBLE_EQ(PopWinLevel::starScaleCurve(0.5), 1.25);
    EXPECT_DOUBLE_EQ(PopWinLevel::starScaleCurve(1), 1);
}

TEST_F(PopWinLevelTest, TheMainButtonContinuesOnTheMarkersLevelAndOnlyClosesOnAReplay) {
    struct Case {
        const char* name;
        int level;
        const char* label;
        bool openNext;
    };
    startWithPlayer({3, 3, 0});  // the marker stands on level 3
    for (const Case& c : std::vector<Case>{{"first win", 3, "Continue", true}, {"replay", 1, "Back to map", false}}) {
        auto popup = win(c.level, 100);
        ASSERT_TRUE(popup) << c.name;
        EXPECT_EQ(popup->backToMap(), !c.openNext) << c.name;
        EXPECT_EQ(popup->mainButton()->text(), c.label) << c.name;
        const int before = postWins(true);
        tapOn(*popup->mainButton());
        EXPECT_TRUE(popup->isDisposed()) << c.name;
        EXPECT_EQ(postWins(true), before + (c.openNext ? 1 : 0)) << c.name;
    }
    // The close button always hands over, without the next popup.
    auto popup = win(1, 100);
    tapOn(*popup->closeButton());
    EXPECT_TRUE(popup->isDisposed());
    EXPECT_EQ(postWins(false), 1);
}

TEST_F(PopWinLevelTest, TheBestStarsScaleInWithSparklesAndFireworksOnceAndGoWithThePopup) {
    startWithPlayer({3, 0}, 100, 768, 1024);
    ActionsFlow::getInstance().createGamePlay(1);
    levelResult result;
    result.score = 1234;  // this play earned one star; the best is three
    PopupsManager::createPopup<PopWinLevel>(result, 0, true);
    frame();
    auto popup = top<PopWinLevel>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(sounds, std::vector<std::string>{"snd_win"});
    for (const auto& star : popup->stars()) {
        EXPECT_TRUE(shows(*star, "pop/star_on"));
        EXPECT_DOUBLE_EQ(star->scaleX(), 0);
    }
    ASSERT_EQ(popup->sparkles().size(), 3u);
    ASSERT_EQ(popup->fireworks().size(), 11u);
    for (const auto& sparkle : popup->sparkles()) {
        EXPECT_DOUBLE_EQ(sparkle->scaleX(), 0.3);
        EXPECT_FALSE(sparkle->isPlaying());
    }
    // The score strip shows this play's score.
    auto* scoreText = dynamic_cast<platform::TextField*>(popup->scoreStrip()->getChildAt(1).get());
    ASSERT_TRUE(scoreText);
    EXPECT_EQ(scoreText->text(), "1234");

    run(0.5);  // the middle star has started (0.4 s), the right one not (0.8 s)
    EXPECT_GT(popup->stars()[0]->scaleX(), 0);
    EXPECT_DOUBLE_EQ(popup->stars()[2]->scaleX(), 0);
    EXPECT_TRUE(popup->sparkles()[0]->isPlaying());
    EXPECT_FALSE(popup->sparkles()[2]->isPlaying());
    EXPECT_DOUBLE_EQ(popup->starShadows()[0]->scaleX(), popup->stars()[0]->scaleX());
    for (const auto& firework : popup->fireworks()) EXPECT_FALSE(firework->isPlaying());  // none before 0.75 s
    run(1.0);
    EXPECT_DOUBLE_EQ(popup->stars()[0]->scaleX(), 1);
    EXPECT_DOUBLE_EQ(popup->stars()[1]->scaleX(), 0.82);
    // Every clip has played once and gone by 4.25 s plus its length.
    run(4);
    for (const auto& sparkle : popup->sparkles()) EXPECT_TRUE(sparkle->isDisposed());
    for (const auto& firework : popup->fireworks()) EXPECT_TRUE(firework->isDisposed());

    // A turn lays it out again with its sound, but nothing plays again.
    sounds.clear();
    ASSERT_TRUE(platform::Runtime::instance().turnDevice(platform::Orientation::RotatedLeft));
    frame();
    EXPECT_EQ(sounds, std::vector<std::string>{"snd_win"});
    EXPECT_DOUBLE_EQ(popup->stars()[0]->scaleX(), 1);
    EXPECT_EQ(popup->sparkles().size(), 3u);

    // Closed while clips are still due: nothing starts afterwards.
    PopupsManager::killPopup();
    auto again = win(1, 10);
    ASSERT_FALSE(again->fireworks().empty());
    auto firework = again->fireworks()[0];
    auto clock = again->clock();
    PopupsManager::killPopup();
    run(5);
    EXPECT_FALSE(firework->isPlaying());
    EXPECT_FALSE(starter->engine().juggler().contains(clock));
}

TEST_F(PopWinLevelTest, ALevelWithoutProgressLightsNothing) {
    startWithPlayer({3});
    auto popup = win(7, 10);
    for (const auto& star : popup->stars()) EXPECT_TRUE(shows(*star, "pop/star_off"));
    EXPECT_TRUE(popup->sparkles().empty());
    EXPECT_TRUE(popup->fireworks().empty());
}

TEST_F(PopWinLevelTest, TheLayoutIsTheSameAfterAnyNumberOfTurns) {
    startWithPlayer({3, 0}, 100, 768, 1024);
    auto popup = win(1, 100);
    auto measure = [&] {
        const auto& bg = *popup->bg();
        return std::vector<double>{bg.x(), bg.y(), bg.width(), bg.height(), popup->content()->x(),
                                   popup->scoreBand()->width(), popup->leaderBoard()->x(), popup->leaderBoard()->viewHeight()};
    };
    const auto portrait = measure();
    std::vector<double> landscape;
    for (int turn = 0; turn < 3; ++turn) {
        ASSERT_TRUE(platform::Runtime::instance().turnDevice(platform::Orientation::RotatedLeft));
        frame();
        ASSERT_GT(AppConfig::stageWidth(), AppConfig::stageHeight());
        if (landscape.empty()) landscape = measure();
        EXPECT_EQ(measure(), landscape) << turn;
        // The backdrop reaches under the leaderboard column and covers the stage.
        EXPECT_LE(landscape[0] - landscape[2] / 2, 0);
        EXPECT_GE(landscape[0] + landscape[2] / 2, AppConfig::stageWidth());
        ASSERT_TRUE(platform::Runtime::instance().turnDevice(platform::Orientation::Default));
        frame();
        EXPECT_EQ(measure(), portrait) << turn;
    }
}

}  // namespace
}  // namespace tozzle::test
