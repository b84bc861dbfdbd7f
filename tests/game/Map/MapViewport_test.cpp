/*
 * Checks the map's panning and zooming as plain arithmetic on a MapViewport, which holds the
 * targets, and a PageFrame, which holds the page as it stands. Taps, pinches and drags set the
 * targets; step() then moves the page towards them frame by frame and returns false once it rests.
 * The tests feed in gestures or targets, run settle() where the resting place matters, and compare
 * the page with worked-out numbers. The rule behind many of them is that the page covers the whole
 * stage when it comes to rest.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/Map/MapViewport.h"

namespace tozzle {
namespace {

constexpr double W = 1024, H = 768;   // the SD stage, landscape
constexpr double TAP = 25;            // 50 full-resolution units in the SD set

PageFrame page1500() { return PageFrame::ofImage(1500, 1350); }

// Frames until the page stands still; the number of frames, or -1 when it never does.
int settle(MapViewport& view, PageFrame& page, double w = W, double h = H, int limit = 2000) {
    // A page already at rest gives 0, which is a success, so callers compare with 0 and don't test
    // for truth. The limit turns an easing that swings back and forth into -1 instead of a hang.
    for (int i = 0; i < limit; ++i)
        if (!view.step(page, w, h)) return i;
    return -1;
}

// An exact fit passes: an edge may lie on the stage's border but not inside it.
void expectCovers(const PageFrame& page, double w, double h) {
    EXPECT_LE(page.left(), 0);
    EXPECT_LE(page.top(), 0);
    EXPECT_GE(page.left() + page.width, w);
    EXPECT_GE(page.top() + page.height, h);
}

// The cases bracket both limits: at 20 units, 0.39 s passes and 0.41 s fails; in time, 24.9 units
// pass and 26 fail against a TAP of 25. Missing one limit is enough to refuse the zoom.
TEST(MapViewport, DoubleTapNeedsTwoReleasesCloseInTimeAndPlace) {
    struct Case {
        double firstTime, secondTime, dx;
        bool zooms;
    } cases[] = {
        {1.0, 1.39, 20, true},
        {1.0, 1.41, 20, false},
        {1.0, 1.39, 26, false},
        {1.0, 1.2, 24.9, true},
    };
    for (const auto& c : cases) {
        MapViewport view;
        PageFrame page = page1500();
        EXPECT_FALSE(view.release(page, c.firstTime, {300, 300}, TAP));
        EXPECT_EQ(view.release(page, c.secondTime, {300 + c.dx, 300}, TAP), c.zooms)
            << c.secondTime - c.firstTime << " s, " << c.dx << " apart";
    }
}

// A zoom uses up its pair. The tap at 0.3 is only 0.1 s after the one at 0.2, yet it has to open a
// new pair, which the tap at 0.5 closes; otherwise a quick triple tap would zoom in and straight
// out again.
TEST(MapViewport, TheFirstReleaseEverAndAThirdQuickTapStartANewPair) {
    MapViewport view;
    PageFrame page = page1500();
    EXPECT_FALSE(view.release(page, 0.0, {0, 0}, TAP));   // unset time never counts, even at 0
    EXPECT_TRUE(view.release(page, 0.2, {0, 0}, TAP));
    EXPECT_FALSE(view.release(page, 0.3, {0, 0}, TAP));   // third tap
    EXPECT_TRUE(view.release(page, 0.5, {0, 0}, TAP));    // the pair it started
}

// The direction depends on the target, not on the scale shown: all four pages start alike and
// differ only in targetScale. A target of 1.01 already zooms out, while exactly 1.0 zooms in.
TEST(MapViewport, DoubleTapZoomsOutFromAboveOneAndInOtherwise) {
    struct Case {
        double target, after;
    } cases[] = {{1.3, 0.7}, {1.01, 0.7}, {1.0, 1.3}, {0.7, 1.3}};
    for (const auto& c : cases) {
        MapViewport view;
        view.targetScale = c.target;
        PageFrame page = page1500();
        view.release(page, 1, {200, 100}, TAP);
        ASSERT_TRUE(view.release(page, 1.1, {200, 100}, TAP));
        EXPECT_DOUBLE_EQ(view.targetScale, c.after) << c.target;
    }
}

TEST(MapViewport, DoubleTapZoomsAboutTheTappedPoint) {
    MapViewport view;
    PageFrame page = page1500();
    // Page and target get the same position, so that no leftover panning mixes with the zoom.
    page.x = view.targetX = -200;
    page.y = view.targetY = -100;
    const platform::Point tapped{400, 300};
    // Taken before the zoom changes anything: (400, 300) on a page at (-200, -100) is page point
    // (600, 400). At scale 1.3 that point lies 780 and 520 from the page's corner, so the page
    // should end near (-380, -220).
    const platform::Point onPage = page.toPage(tapped);
    view.release(page, 1, tapped, TAP);
    ASSERT_TRUE(view.release(page, 1.2, tapped, TAP));
    ASSERT_GE(settle(view, page), 0);
    EXPECT_NEAR(page.scaleX, 1.3, 0.002);
    // The point under the finger stays under it (as far as the whole units allow).
    const platform::Point back{page.left() + onPage.x * page.scaleX, page.top() + onPage.y * page.scaleY};
    EXPECT_NEAR(back.x, tapped.x, 3);
    EXPECT_NEAR(back.y, tapped.y, 3);
}

TEST(MapViewport, PinchSoftLimitsAndTheirEasingBack) {
    struct Case {
        double raw, whileDown, settled;
    } cases[] = {
        {1.6, 1.5, 1.3},
        {1.0, 1.0, 1.0},
        {0.4, 0.6, 0.7},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(MapViewport::softPinchScale(c.raw), c.whileDown, 1e-9) << c.raw;
        MapViewport view;
        PageFrame page = page1500();
        // This is 896. Raw 1.6 needs a change of 0.6 * 896 = 537.6 from the reference distance of
        // 300, so 837.6. Raw 0.4 gives -237.6, which no fingers can reach but which serves the
        // arithmetic.
        const double divisor = (W + H) / 2;
        ASSERT_TRUE(view.pinch(page, 300, 200, {512, 384}, divisor));   // starts the pinch
        // Fingers apart by the distance that asks for the raw scale.
        view.pinch(page, 300 - (1 - c.raw) * divisor, 300, {512, 384}, divisor);
        EXPECT_NEAR(view.targetScale, c.whileDown, 1e-9);
        // While the flag is set the scale may overshoot as far as the soft value; clearing it lets
        // step() ease back to the range 0.7 to 1.3.
        view.pinching = false;   // released
        ASSERT_GE(settle(view, page), 0);
        EXPECT_NEAR(page.scaleX, c.settled, 0.002) << c.raw;
        expectCovers(page, W, H);
    }
}

// A change of exactly 5 does not start a pinch in either direction, while 5.5 wider or 6 closer
// does.
TEST(MapViewport, APinchStartsOnlyWhenTheFingersMoveMoreThanFiveUnits) {
    struct Case {
        double d, d0;
        bool starts;
    } cases[] = {{205, 200, false}, {195, 200, false}, {205.5, 200, true}, {194, 200, true}};
    for (const auto& c : cases) {
        MapViewport view;
        PageFrame page = page1500();
        EXPECT_EQ(view.pinch(page, c.d, c.d0, {100, 100}, 896), c.starts) << c.d << " from " << c.d0;
    }
}

TEST(MapViewport, ZoomingOutNeverGoesBelowTheScaleThatCoversTheStage) {
    // Portrait: 1350 high needs 0.759 to cover 1024, above the 0.7 limit.
    MapViewport view;
    PageFrame page = page1500();
    view.targetScale = 0.6;
    ASSERT_GE(settle(view, page, 768, 1024), 0);
    // The height decides here: the width alone would be covered at 768 / 1500 = 0.512, so the
    // larger of the two ratios has to win.
    EXPECT_NEAR(page.scaleX, 1024.0 / 1350, 0.001);
    expectCovers(page, 768, 1024);
}

TEST(MapViewport, EasingEndsForAnyPageSizeAndTarget) {
    struct Case {
        double imageW, imageH, targetScale, targetX, targetY;
    } cases[] = {
        {1500, 1350, 1.3, -300, -200},
        {1500, 1350, 0.7, 0, 0},
        {1500, 1350, 1.0, -10000, -10000},   // far out: the clamp stops it at the corner
        {1500, 1350, 1.0, 10000, 10000},
        {600, 400, 1.0, -50, -50},           // small image: covering needs 2.56, above 1.3
        {4000, 300, 0.7, -100, 0},           // wide strip: covering needs 2.56 vertically
        {1025, 769, 0.7, 0, 0},              // just covers at 1
    };
    for (const auto& c : cases) {
        MapViewport view;
        PageFrame page = PageFrame::ofImage(c.imageW, c.imageH);
        view.targetScale = c.targetScale;
        view.targetX = c.targetX;
        view.targetY = c.targetY;
        const int n = settle(view, page);
        EXPECT_GE(n, 0) << c.imageW << "x" << c.imageH << " never settles";
        EXPECT_LT(n, 400);
        expectCovers(page, W, H);
        EXPECT_EQ(page.x, std::floor(page.x));
        EXPECT_EQ(page.width, std::floor(page.width));
        // Without this check a page that merely pauses for one frame would pass as settled.
        EXPECT_FALSE(view.step(page, W, H)) << "moves again after settling";
    }
}

TEST(MapViewport, TheMarginClampSnapsEdgesToTheStage) {
    struct Case {
        // With pivot 500, x = 640 puts the left edge at 140, so x goes back to 500 and the edge to
        // 0. With pivot 0.5, x = 100 puts it at 99.5; x = 0.5 would fit exactly, but the result is
        // the whole unit 0, leaving the edge at -0.5, still covering. In the same row y = -600
        // ends the page at 750, short of 768, so y becomes 768 - 1350 = -582.
        double x, y, pivotX, pivotY, scale;
        double x1, y1;
    } cases[] = {
        {40, 30, 0, 0, 1, 0, 0},                  // left and top edges in: snapped out
        {-600, -700, 0, 0, 1, 1024 - 1500, 768 - 1350},   // right and bottom in
        {-100, -100, 0, 0, 1, -100, -100},        // covering: untouched
        {640, 450, 500, 400, 1, 500, 400},        // with a pivot: left edge 140 in
        {100, -600, 0.5, 0, 1, 0, -582},          // a fractional edge still covers
    };
    for (const auto& c : cases) {
        MapViewport view;
        PageFrame page = page1500();
        page.pivotX = c.pivotX;
        page.pivotY = c.pivotY;
        page.x = view.targetX = c.x;
        page.y = view.targetY = c.y;
        view.clampMargins(page, W, H);
        EXPECT_DOUBLE_EQ(page.x, c.x1) << c.x;
        EXPECT_DOUBLE_EQ(page.y, c.y1) << c.y;
        // The target has to follow the snapped page, or the next step() would ease back towards
        // the gap.
        EXPECT_DOUBLE_EQ(view.targetX, page.x);
        EXPECT_DOUBLE_EQ(view.targetY, page.y);
    }
}

// At 0.6 the page is 900 by 810, high enough but too narrow. Covering 1024 takes 1024 / 1500 =
// 0.683, and the height of 921.6 is cut to 921, which is why scaleY is compared with a tolerance.
TEST(MapViewport, TheMarginClampScalesUpAPageNarrowerThanTheStage) {
    MapViewport view;
    PageFrame page = page1500();
    page.setScaleX(0.6);
    page.setScaleY(0.6);
    view.clampMargins(page, W, H);
    EXPECT_DOUBLE_EQ(page.width, W);
    EXPECT_NEAR(page.scaleY, W / 1500, 0.001);
    EXPECT_DOUBLE_EQ(page.height, std::floor(1350 * W / 1500));
    EXPECT_DOUBLE_EQ(view.targetScale, page.scaleX);
}

// Centring (30, 20) would ask for x = 482 and y = 364 and open gaps at the left and top, so both
// stop at 0. The axes are clamped separately: in the last case x stops at 0 while y is still
// centred at -291.
TEST(MapViewport, CentringOnALevelNearACornerStopsAtTheClamp) {
    struct Case {
        platform::Point level;
        double x, y;
    } cases[] = {
        {{750, 675}, 512 - 750, 384 - 675},   // the middle: exactly centred
        {{30, 20}, 0, 0},                     // top-left corner
        {{1490, 1340}, 1024 - 1500, 768 - 1350},
        {{30, 675}, 0, 384 - 675},
    };
    for (const auto& c : cases) {
        MapViewport view;
        PageFrame page = page1500();
        view.centreOn(page, c.level, W, H);
        EXPECT_DOUBLE_EQ(page.x, c.x) << c.level.x;
        EXPECT_DOUBLE_EQ(page.y, c.y) << c.level.y;
        EXPECT_DOUBLE_EQ(view.targetX, page.x);
    }
}

TEST(MapViewport, ADragAimsAtTheFingerFromWhereThePageStood) {
    MapViewport view;
    PageFrame page = page1500();
    page.x = -100;
    page.y = -50;
    // Records where the page stands, which drag() measures from. The finger moves by -59.5 and 30,
    // so the aim is -159.5, taken to the whole unit -160, and -50 + 30 = -20.
    view.press(page);
    view.drag({500, 400}, {440.5, 430});
    EXPECT_DOUBLE_EQ(view.targetX, -160);
    EXPECT_DOUBLE_EQ(view.targetY, -20);
    ASSERT_GE(settle(view, page), 0);
    EXPECT_DOUBLE_EQ(page.x, -160);
    EXPECT_DOUBLE_EQ(page.y, -20);
}

}  // namespace
}  // namespace tozzle
