// The score panel on a stepped clock: its counters, its goal, the count of the score in
// steps of 20 every 0.1 s with the stars it earns, and the meter's fill.
#include <cmath>

#include "ScreenFixture.h"
#include "game/Common/Configs/AppConfig.h"
#include "game/Ui/gameplay/controls/PanelControl.h"
#include "game/Ui/gameplay/controls/RaibowParticle.h"
#include "game/Ui/gameplay/controls/RaibowParticleSample.h"
#include "game/Ui/gameplay/controls/RainbowControl.h"
#include "platform/display/Image.h"

using namespace tozzle;

namespace {

// Tests compare texture pointers, not pixels, so the expected texture has to come from the same
// resource manager the panel draws on.
platform::TexturePtr tex(const std::string& name) { return ResourceManager::am().getTexture(name, false); }

// Gives null for a child that is not an Image, so a wrong kind of child shows up as a failed
// comparison instead of a crash.
const platform::Texture* textureOf(const platform::DisplayObjectPtr& o) {
    auto img = std::dynamic_pointer_cast<platform::Image>(o);
    return img ? img->texture().get() : nullptr;
}

class ScorePanel : public screentest::ScreenTest {
protected:
    // The stage comes first because the panel is hung on root's UI layer. The panel needs that
    // parent: without one, setProgress starts no count.
    void SetUp() override {
        makeStage(1024, 768);
        loadArt();
        panel = std::make_shared<PanelControl>();
        root->uiLayer()->addChild(panel);
    }
    void TearDown() override {
        // The check for null matters because the disposal test drops the panel itself. The panel
        // goes before the base class takes the stage down.
        if (panel) panel->removeFromParent(true);
        panel.reset();
        ScreenTest::TearDown();
    }
    // One step of the shared clock, on which the count runs.
    void tick(double s = PanelControl::STEP_DELAY) { harness->juggler().advanceTime(s); }
    // Ticks until the count stops; the number of ticks.
    int countOut(int limit = 1000) {
        int n = 0;
        while (panel->pendingSteps() > 0 && n < limit) {
            tick();
            ++n;
        }
        return n;
    }
    std::shared_ptr<PanelControl> panel;
};

TEST_F(ScorePanel, MovesCounterShowsInfinityTwoOverlappingDigitsOneDigitOrNothing) {
    struct Case {
        int moves;
        std::vector<const char*> digits;
    };
    // One panel serves all rows, so each row also proves that the digits of the row before are
    // gone: 47 leaves two children, 9 must leave one and -1 none.
    for (const Case& c : std::vector<Case>{{10000, {"gm/num0/infinite"}}, {100, {"gm/num0/infinite"}},
                                          {47, {"gm/num0/4", "gm/num0/7"}}, {10, {"gm/num0/1", "gm/num0/0"}},
                                          {9, {"gm/num0/9"}}, {0, {"gm/num0/0"}}, {-1, {}}}) {
        SCOPED_TRACE(c.moves);
        panel->setMoves(c.moves);
        const auto& tf = *panel->movesTF();
        // An assertion rather than an expectation, since the loop below would otherwise ask for
        // children that do not exist.
        ASSERT_EQ(tf.numChildren(), static_cast<int>(c.digits.size()));
        for (std::size_t i = 0; i < c.digits.size(); ++i) EXPECT_EQ(textureOf(tf.getChildAt(i)), tex(c.digits[i]).get());
        if (c.digits.size() == 2) {
            // The units digit overlaps the tens and stands lower.
            const auto tens = tf.getChildAt(0), units = tf.getChildAt(1);
            EXPECT_DOUBLE_EQ(units->x(), 0.9 * tens->width());
            EXPECT_DOUBLE_EQ(units->y(), 0.25 * tens->height());
        }
        // The pivot lies in the middle of the digits' own bounds, so one digit and two are both
        // centred on the counter's position. With no digits there are no bounds to centre on.
        if (!c.digits.empty()) {
            const auto b = tf.getBounds(&tf);
            EXPECT_DOUBLE_EQ(tf.pivotX(), b.x + b.width / 2);
            EXPECT_DOUBLE_EQ(tf.pivotY(), b.y + b.height / 2);
        }
    }
}

TEST_F(ScorePanel, GoalCountShowsAtMost99AndNothingBelowZero) {
    struct Case {
        int count;
        std::vector<const char*> digits;
    };
    // 120 is cut to 99 and drawn as two nines, unlike the moves counter, which turns to the
    // infinity sign at 100.
    for (const Case& c : std::vector<Case>{{120, {"gm/num0/9", "gm/num0/9"}}, {12, {"gm/num0/1", "gm/num0/2"}},
                                          {1, {"gm/num0/1"}}, {-2, {}}}) {
        SCOPED_TRACE(c.count);
        panel->setGoal(c.count);
        const auto& tf = *panel->goalTF();
        ASSERT_EQ(tf.numChildren(), static_cast<int>(c.digits.size()));
        for (std::size_t i = 0; i < c.digits.size(); ++i) EXPECT_EQ(textureOf(tf.getChildAt(i)), tex(c.digits[i]).get());
    }
    // The goal type is the number in the picture's name, so 3 selects g3.
    panel->initGloalType(3);
    EXPECT_EQ(panel->goalImg()->texture(), tex("pop/goal/g3"));
    EXPECT_DOUBLE_EQ(panel->goalImg()->pivotX(), tex("pop/goal/g3")->width() / 2);
}

TEST_F(ScorePanel, CountsInStepsOf20AndEarnsStarsOnTheirThresholds) {
    panel->setProgress(1000, {"400", "800", "1200"});
    EXPECT_EQ(panel->scoreShowValue(), 20);  // the first step at once
    std::vector<std::pair<int, int>> starAt;  // (tick, star index)
    int lastStars = 0;
    // Runs eleven ticks past the end of the count at tick 49, to show that the value then stays at
    // 1000 and no further star is earned.
    for (int t = 1; t <= 60; ++t) {
        tick();
        // One step was taken before the first tick, hence t + 1: tick 19 shows 20 * 20 = 400 and
        // tick 49 shows 1000.
        EXPECT_EQ(panel->scoreShowValue(), std::min(20 * (t + 1), 1000)) << t;
        // The meter follows the score shown so far, not the 1000 points already set.
        EXPECT_DOUBLE_EQ(panel->rainbow()->fill(),
                         RainbowControl::fillFor(panel->scoreShowValue(), {400, 800, 1200}));
        // The assignment inside the call moves lastStars on, so a star is recorded once, at the
        // tick it appears. The threshold of 1200 is out of reach, so two entries are expected.
        if (panel->_scoreStar != lastStars) starAt.emplace_back(t, lastStars = panel->_scoreStar);
    }
    // Star 0 on the 20th step (1.9 s), star 1 on the 40th (3.9 s); the count ends at 1000
    // on the 50th (4.9 s).
    EXPECT_EQ(starAt, (std::vector<std::pair<int, int>>{{19, 1}, {39, 2}}));
    EXPECT_EQ(panel->pendingSteps(), 0);
    // The score shows its digits.
    ASSERT_EQ(panel->scoreTF()->numChildren(), 4);
    EXPECT_EQ(textureOf(panel->scoreTF()->getChildAt(0)), tex("com/num0/1").get());
    EXPECT_EQ(textureOf(panel->scoreTF()->getChildAt(3)), tex("com/num0/0").get());
    EXPECT_DOUBLE_EQ(panel->scoreTF()->scaleX(), 0.6);
}

TEST_F(ScorePanel, CountHaltsOnTheFirstTwoThresholdsButNotTheThird) {
    // Ending on 990 puts the next full step at 1010, past 1000 and right on the second threshold.
    // The last step here is a short one, from 980 to 990.
    panel->setProgress(990, {"1000", "1010", "3000"});
    countOut();
    ASSERT_EQ(panel->scoreShowValue(), 990);
    // The immediate step would reach 1010 but is held at 1000, so the first star is not skipped.
    // The next would reach 1020 and is held at 1010; after that the full 20 points apply again.
    panel->setProgress(1100, {"1000", "1010", "3000"});
    EXPECT_EQ(panel->scoreShowValue(), 1000);
    EXPECT_EQ(panel->_scoreStar, 1);
    tick();
    EXPECT_EQ(panel->scoreShowValue(), 1010);
    EXPECT_EQ(panel->_scoreStar, 2);
    tick();
    EXPECT_EQ(panel->scoreShowValue(), 1030);

    // The count towards 1100 is still running, so this call adds a series beside it. countOut
    // waits until both have ended, which leaves a single series for the step below.
    panel->setProgress(2990, {"1000", "1010", "3000"});
    countOut();
    ASSERT_EQ(panel->scoreShowValue(), 2990);
    panel->setProgress(3010, {"1000", "1010", "3000"});
    EXPECT_EQ(panel->scoreShowValue(), 3010);  // not held on the third threshold
    EXPECT_EQ(panel->_scoreStar, 3);
}

TEST_F(ScorePanel, PointsChangingDuringACountRunSeveralSeriesSideBySide) {
    panel->setProgress(100, {"400", "800", "1200"});
    // Each call takes its own first step at once, so the shown value is 20 after the first and 40
    // after the second.
    panel->setProgress(200, {"400", "800", "1200"});
    EXPECT_EQ(panel->scoreShowValue(), 40);
    tick();
    EXPECT_EQ(panel->scoreShowValue(), 80);  // two series, 40 points a tick
    // At 40 points a tick the missing 120 would take three ticks; four are expected because
    // pending steps are counted, not points.
    EXPECT_EQ(countOut(), 4);
    EXPECT_EQ(panel->scoreShowValue(), 200);
}

TEST_F(ScorePanel, NoCountWithoutAParentOrBeforeThresholds) {
    panel->setProgress(100, {});
    EXPECT_EQ(panel->scoreShowValue(), 0);
    panel->removeFromParent();
    // The thresholds are valid this time, so the missing parent alone holds the count back.
    panel->setProgress(100, {"400", "800", "1200"});
    EXPECT_EQ(panel->scoreShowValue(), 0);
    EXPECT_EQ(panel->pendingSteps(), 0);
}

TEST_F(ScorePanel, DisposalDuringACountEndsEveryStepAndTheMeterOnTheSharedClock) {
    panel->setProgress(1000, {"400", "800", "1200"});
    for (int i = 0; i < 22; ++i) tick();  // star 0 under way on the panel clock
    // Weak pointers watch the objects without keeping them alive; a strong one here would make the
    // checks at the end fail.
    std::weak_ptr<PanelControl> weakPanel = panel;
    std::weak_ptr<RainbowControl> meter = panel->rainbow();
    std::weak_ptr<platform::Juggler> panelClock = panel->pannelJuggler();
    std::weak_ptr<RaibowParticleSample> sparkle = panel->rainbow()->particle()->allParticle.front();
    panel->removeFromParent(true);
    panel.reset();
    // The count had 27 ticks left, so 100 ticks give every leftover step on the shared clock the
    // chance to fire after the panel is gone.
    for (int i = 0; i < 100; ++i) tick();  // under the sanitizers: nothing freed is touched
    EXPECT_TRUE(weakPanel.expired());
    EXPECT_TRUE(meter.expired());
    EXPECT_TRUE(panelClock.expired());
    EXPECT_TRUE(sparkle.expired());  // no drift of the shared clock holds a sparkle
}

// ---- the meter ------------------------------------------------------------------------------

TEST(ScoreMeterFill, FillTable) {
    struct Case {
        double points;
        std::vector<double> thresholds;
        double fill;
    };
    const std::vector<double> t = {1000, 2000, 3000};
    // Each interval between thresholds is worth 0.33, filled in proportion: 1500 is 0.33 plus half
    // of 0.33, or 0.495. Past the third threshold the last interval's rate goes on until the gauge
    // is full: 1000 / 33 points add the missing 0.01. If that interval has no width, the fill
    // stays at 0.99.
    for (const Case& c : std::vector<Case>{
             {0, t, 0},
             {500, t, 0.165},
             {1000, t, 0.33},
             {1500, t, 0.495},
             {2000, t, 0.66},
             {3000, t, 0.99},
             {3000 + 1000.0 / 33, t, 1},
             {9000, t, 1},
             {-50, t, 0},
             // missing thresholds count as the last one given; none: an empty gauge
             {500, {}, 0},
             {500, {1000}, 0.165},
             {2000, {1000}, 0.99},
             {1500, {1000, 2000}, 0.495},
             {2500, {1000, 2000}, 0.99},
             // intervals of no width never divide by zero
             {0, {0, 0, 0}, 0},
             {10, {0, 0, 0}, 0.99},
             {1000, {1000, 1000, 3000}, 0.33},
             {1001, {1000, 1000, 3000}, 0.66 + 0.33 / 2000},
             {2500, {1000, 2000, 2000}, 0.99},
         }) {
        SCOPED_TRACE(std::to_string(c.points) + " of " + std::to_string(c.thresholds.size()) + " thresholds");
        const double f = RainbowControl::fillFor(c.points, c.thresholds);
        // Dividing by the width of an empty interval could give 0 / 0, which is not a number; this
        // check names that failure plainly.
        EXPECT_TRUE(std::isfinite(f));
        EXPECT_NEAR(f, c.fill, 1e-9);
    }
}

class ScoreMeter : public screentest::ScreenTest {
protected:
    void SetUp() override {
        makeStage(1024, 768);
        loadArt();
        meter = std::make_shared<RainbowControl>();
        root->uiLayer()->addChild(meter);
    }
    void TearDown() override {
        if (meter) meter->removeFromParent(true);
        meter.reset();
        ScreenTest::TearDown();
    }
    // Path points are in design units while the meter's children are placed in scaled ones. The
    // exact comparisons below need the same conversion.
    double scaled(double v) { return AppConfig::resourceSize().scaleFactorMultiplier(v); }
    std::shared_ptr<RainbowControl> meter;
};

TEST_F(ScoreMeter, CloudRidesTheFillEdgeMarksStandOnTheBordersAndTheGaugeIsCropped) {
    struct Case {
        double points;
        int index;
    };
    const std::vector<double> t = {1000, 2000, 3000};
    // Read before the first setProgress, because the image's width shrinks with the fill from then
    // on.
    const double fullWidth = meter->progressImage()->width();
    // The index is the fill in whole hundredths, cut and not rounded: 500 points fill 0.165, which
    // gives 16. The closing row of 0 points checks that the gauge also goes back.
    for (const Case& c : std::vector<Case>{{500, 16}, {1000, 33}, {2000, 66}, {3000, 99}, {3100, 100}, {0, 0}}) {
        SCOPED_TRACE(c.points);
        meter->setProgress(c.points, t);
        const auto p = RainbowControl::pathPoint(c.index);
        EXPECT_EQ(meter->particle()->x(), scaled(p.x + 10));
        EXPECT_EQ(meter->particle()->y(), scaled(p.y + 70));
        // Scale and right-hand texture edge shrink by the same factor, so the picture is cropped
        // rather than squeezed.
        EXPECT_NEAR(meter->progressImage()->scaleX(), meter->fill(), 1e-12);
        EXPECT_NEAR(meter->progressImage()->getTexCoords(1).x, meter->fill(), 1e-6);
        EXPECT_NEAR(meter->progressImage()->getTexCoords(3).x, meter->fill(), 1e-6);
        EXPECT_NEAR(meter->progressImage()->width(), fullWidth * meter->fill(), 1e-3);
    }
    // Fixed numbers for the path itself; the loop above takes its expected positions from
    // pathPoint and would not notice a changed path.
    EXPECT_EQ(RainbowControl::pathPoint(16).x, 88);
    EXPECT_EQ(RainbowControl::pathPoint(16).y, 121);
    EXPECT_EQ(RainbowControl::pathPoint(99).x, 600);
    EXPECT_EQ(RainbowControl::pathPoint(100).y, 99);
    // Placed by the first call, 20 design units below the borders' path points.
    EXPECT_EQ(meter->separator(0)->x(), scaled(RainbowControl::pathPoint(33).x));
    EXPECT_EQ(meter->separator(0)->y(), scaled(RainbowControl::pathPoint(33).y + 20));
    EXPECT_EQ(meter->separator(1)->x(), scaled(RainbowControl::pathPoint(66).x));
}

TEST_F(ScoreMeter, CloudFadesInWhileCountingAndOut2sAfterTheLastStep) {
    auto& clock = harness->juggler();
    meter->setProgress(0, {1000, 2000, 3000});
    clock.advanceTime(0.3);
    EXPECT_EQ(meter->particle()->alpha(), 0);  // an empty gauge does not light the cloud
    meter->setProgress(500, {1000, 2000, 3000});
    // A fade-in must be complete within 0.2 s of the step.
    clock.advanceTime(0.2);
    EXPECT_DOUBLE_EQ(meter->particle()->alpha(), 1);
    clock.advanceTime(1.75);  // 1.95 s after the step
    EXPECT_DOUBLE_EQ(meter->particle()->alpha(), 1);
    // Now 2.25 s after the step, so a fade that begins at 2 s has to be over within 0.25 s.
    clock.advanceTime(0.3);
    EXPECT_DOUBLE_EQ(meter->particle()->alpha(), 0);
}

TEST_F(ScoreMeter, SparklesDriftFromTheirHomesOnTheSharedClock) {
    const auto& sparkles = meter->particle()->allParticle;
    ASSERT_EQ(sparkles.size(), 30u);
    // With a radius of 7 the texture is 28 wide, the homes share x = 14, and their y lies above
    // -42 and up to 42, the upper end included.
    const double r = meter->particle()->circleRadius;
    EXPECT_EQ(r, 7);
    ASSERT_NE(meter->particle()->circleTexture, nullptr);
    EXPECT_EQ(meter->particle()->circleTexture->width(), 4 * r);
    for (const auto& s : sparkles) {
        EXPECT_EQ(s->initX(), 2 * r);
        EXPECT_GT(s->initY(), -6 * r);
        EXPECT_LE(s->initY(), 6 * r);
    }
    // Starts may be staggered, so the check waits a full second before it expects all 30 to move.
    harness->juggler().advanceTime(1.0);  // every first drift has started
    for (std::size_t i = 0; i < sparkles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(sparkles[i]->isDrifting());
    }
    harness->juggler().advanceTime(5.0);
    for (const auto& s : sparkles) EXPECT_TRUE(s->isDrifting());  // they go on for ever
}

}  // namespace
