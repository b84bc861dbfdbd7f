/*
 * Checks the shared random source, the screen angles and distances, the map page of a level count,
 * the time texts and the order of cells. Random results are tested in two ways: by setting the
 * same seed again and recomputing the formula from the same fraction, and by counting many draws
 * against the expected shares. The rest compares tables of inputs with fixed results, many of them
 * at the edges where a result changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <vector>

#include "game/Common/Utils/MathUtils.h"
#include "platform/display/Quad.h"

using namespace tozzle;

namespace {

constexpr double kPi = std::numbers::pi;

// Counts of each result over many seeded draws.
template <class Draw>
std::map<double, int> histogram(int draws, Draw draw) {
    // A fixed seed gives the same counts on each run, so the tolerances below cannot fail by
    // chance now and then.
    MathUtils::setSeed(20240601);
    std::map<double, int> counts;
    for (int i = 0; i < draws; ++i) ++counts[draw()];
    return counts;
}

TEST(MathUtils, SameSeedReplaysTheSameNumbers) {
    MathUtils::setSeed(7);
    std::vector<double> first;
    for (int i = 0; i < 50; ++i) first.push_back(MathUtils::randomFraction());
    MathUtils::setSeed(7);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(MathUtils::randomFraction(), first[i]) << i;
    MathUtils::setSeed(8);
    // A different seed has to start a different sequence, or setSeed would have no effect.
    EXPECT_NE(MathUtils::randomFraction(), first[0]);
    // The fraction may be 0 but never 1, which is what keeps randomInt below its maximum.
    EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](double r) { return r >= 0 && r < 1; }));
}

TEST(MathUtils, RandomAndRandomIntFollowTheirFormulasOnTheSharedSource) {
    struct Case {
        double min, max;
    };
    // The equal pair has a span of 0, so both functions must return 5 for any seed. The fractional
    // pair is cut to 0 and 1 by the int casts before it reaches randomInt.
    for (auto c : {Case{0, 10}, Case{1, 10}, Case{0.5, 1.5}, Case{-3, 4}, Case{5, 5}}) {
        for (std::uint64_t seed : {1u, 2u, 3u, 99u}) {
            MathUtils::setSeed(seed);
            const double r = MathUtils::randomFraction();
            // Setting the seed again makes the next call draw the same fraction r, so the result
            // can be recomputed exactly.
            MathUtils::setSeed(seed);
            // For 0.5 to 1.5, r = 0.3 gives floor(0.8) + 0.5 = 0.5 and r = 0.7 gives floor(1.2) +
            // 0.5 = 1.5. Steps are whole numbers counted from min, so results need not be whole.
            EXPECT_EQ(MathUtils::random(c.min, c.max), std::floor(r * (c.max - c.min) + 0.5) + c.min);
            MathUtils::setSeed(seed);
            EXPECT_EQ(MathUtils::randomInt(int(c.min), int(c.max)),
                      int(std::floor(r * (int(c.max) - int(c.min)))) + int(c.min));
        }
    }
}

TEST(MathUtils, RandomRoundsToWholeStepsWithHalfWeightedEnds) {
    const int n = 90000;
    auto halves = histogram(n, [] { return MathUtils::random(0.5, 1.5); });
    ASSERT_EQ(halves.size(), 2u);
    EXPECT_NEAR(halves[0.5] / double(n), 0.5, 0.01);
    EXPECT_NEAR(halves[1.5] / double(n), 0.5, 0.01);

    auto tens = histogram(n, [] { return MathUtils::random(1, 10); });
    ASSERT_EQ(tens.size(), 10u);
    EXPECT_EQ(tens.begin()->first, 1);
    EXPECT_EQ(tens.rbegin()->first, 10);
    for (auto [value, count] : tens) {
        // From 1 to 10 the span is 9. The value 2 comes from r * 9 between 0.5 and 1.5, a ninth of
        // the range, but 1 only from below 0.5 and 10 only from 8.5 up, half as much each.
        const double expected = (value == 1 || value == 10) ? 1.0 / 18 : 1.0 / 9;
        EXPECT_NEAR(count / double(n), expected, 0.006) << value;
    }
}

TEST(MathUtils, RandomIntNeverYieldsItsMaximum) {
    const int n = 30000;
    // With a span of 1, floor(r) is 0 for any fraction below 1, so each draw gives 0.
    auto zeros = histogram(n, [] { return double(MathUtils::randomInt(0, 1)); });
    EXPECT_EQ(zeros, (std::map<double, int>{{0, n}}));

    auto six = histogram(n, [] { return double(MathUtils::randomInt(0, 6)); });
    ASSERT_EQ(six.size(), 6u);
    EXPECT_EQ(six.rbegin()->first, 5);
    for (auto [value, count] : six) EXPECT_NEAR(count / double(n), 1.0 / 6, 0.01) << value;

    // Equal ends are allowed and return that value, the one case where the maximum comes out.
    auto same = histogram(100, [] { return double(MathUtils::randomInt(4, 4)); });
    EXPECT_EQ(same, (std::map<double, int>{{4, 100}}));
}

TEST(MathUtils, AnglesOnTheScreen) {
    struct Case {
        double x1, y1, x2, y2;
        double deg, degRaw;
    };
    // y grows downwards, so a point below gives 90 degrees. By default the result runs from 0 up
    // to 360; with false it keeps its sign, so straight up is -90 instead of 270. Two equal points
    // give 0.
    const std::vector<Case> cases = {
        {0, 0, 1, 0, 0, 0},       {0, 0, 0, 1, 90, 90},      {0, 0, -1, 0, 180, 180},
        {0, 0, 0, -1, 270, -90},  {0, 0, 1, 1, 45, 45},      {2, 2, 1, 1, 225, -135},
        {3, 7, -2, 7, 180, 180}, {10, 20, 10, 20, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(MathUtils::getAngleDeg(c.x1, c.y1, c.x2, c.y2), c.deg, 1e-9) << c.x2 << "," << c.y2;
        EXPECT_NEAR(MathUtils::getAngleDeg(c.x1, c.y1, c.x2, c.y2, false), c.degRaw, 1e-9) << c.x2 << "," << c.y2;
        EXPECT_NEAR(MathUtils::getAngle(c.x1, c.y1, c.x2, c.y2), c.deg * kPi / 180, 1e-12);
        EXPECT_NEAR(MathUtils::getAngle(c.x1, c.y1, c.x2, c.y2, false), c.degRaw * kPi / 180, 1e-12);
    }
    // Straight left from a point on a negative-zero row is still half a turn, never -pi.
    EXPECT_EQ(MathUtils::getAngle(0, 0.0, -1, -0.0, false), kPi);
    // -0.0 - 0.0 is -0.0, and atan2 of that with a negative x is -pi, so a plain atan2 would give
    // -180 here.
    EXPECT_EQ(MathUtils::getAngleDeg(0, 0.0, -1, -0.0, false), 180);
}

TEST(MathUtils, DistancesOfPointsAndDisplayObjects) {
    EXPECT_EQ(MathUtils::distance(0, 0, 3, 4), 5);
    EXPECT_EQ(MathUtils::distance(3, 4, 0, 0), 5);
    EXPECT_EQ(MathUtils::distancePoint({1, 1}, {-2, 5}), 5);

    platform::Point p{6, 8};
    auto quad = std::make_shared<platform::Quad>(10, 10);
    quad->setPosition(3, 4);
    EXPECT_EQ(MathUtils::getDistanceBetweenTwoPoints(platform::Point{0, 0}, p), 10);
    // A display object counts by its position and not its middle: from (3, 4) to (6, 8) is 3
    // across and 4 down, so 5.
    EXPECT_EQ(MathUtils::getDistanceBetweenTwoPoints(*quad, p), 5);
    EXPECT_EQ(MathUtils::getDistanceBetweenTwoPoints(quad, platform::Point{3, -1}), 5);
}

TEST(MathUtils, MapPageOfALevelCount) {
    struct Case {
        int levels, page;
    };
    // A page holds 60 levels: 60 is still on page 0 and 61 opens page 1, as 121 opens page 2. No
    // levels at all gives -1, so a caller must be ready for a negative page.
    for (auto c : {Case{0, -1}, Case{1, 0}, Case{30, 0}, Case{60, 0}, Case{61, 1}, Case{120, 1}, Case{121, 2}})
        EXPECT_EQ(MathUtils::mapPage(c.levels), c.page) << c.levels;
}

TEST(MathUtils, DegreesAndRadians) {
    EXPECT_DOUBLE_EQ(MathUtils::toDegrees(kPi), 180);
    EXPECT_DOUBLE_EQ(MathUtils::toDegrees(-kPi / 2), -90);
    EXPECT_DOUBLE_EQ(MathUtils::toRadians(90), kPi / 2);
    EXPECT_DOUBLE_EQ(MathUtils::toRadians(MathUtils::toDegrees(1.25)), 1.25);
}

TEST(MathUtils, TimeStrings) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Below an hour the text is minutes and seconds, below a day hours and minutes, and from then
    // on days and hours; smaller parts are dropped, not rounded. 3725 is 1 h, 2 min and 5 s and
    // gives "01h:02". Days get no leading zero, and a fraction of a second stays as it is, so 5.5
    // gives "00:5.5".
    for (auto c : {Case{0, "00:00"}, Case{5.5, "00:5.5"}, Case{59, "00:59"}, Case{65, "01:05"}, Case{600, "10:00"},
                   Case{3599, "59:59"}, Case{3600, "01h:00"}, Case{3725, "01h:02"}, Case{86399, "23h:59"},
                   Case{86400, "1d:00"}, Case{86400 + 3600 + 60 + 1, "1d:01"}, Case{12 * 86400 + 15 * 3600, "12d:15"},
                   Case{100 * 86400, "100d:00"}})
        EXPECT_EQ(MathUtils::toTimeString(c.seconds), c.text) << c.seconds;
}

// The comparison needs nothing but this member, so a bare struct stands in for a cell.
struct Cell {
    double _yTexture;
};

TEST(MathUtils, CompareFuncPutsLowerCellsFirst) {
    Cell top{0}, middle{160}, bottom{320}, besideBottom{320};
    // The larger _yTexture comes first, so 320 against 0 gives -1, and equal values give 0
    // whichever way round they are passed.
    EXPECT_EQ(MathUtils::compareFunc(bottom, top), -1);
    EXPECT_EQ(MathUtils::compareFunc(top, bottom), 1);
    EXPECT_EQ(MathUtils::compareFunc(bottom, besideBottom), 0);
    EXPECT_EQ(MathUtils::compareFunc(besideBottom, bottom), 0);

    std::vector<std::shared_ptr<Cell>> cells = {std::make_shared<Cell>(middle), std::make_shared<Cell>(top),
                                                std::make_shared<Cell>(bottom)};
    // Sorting needs a strict "comes before", which "< 0" makes of the three-way result; equal
    // cells then keep their order. The cells are passed as shared pointers here, and compareFunc
    // takes those as well.
    std::stable_sort(cells.begin(), cells.end(), [](auto& a, auto& b) { return MathUtils::compareFunc(a, b) < 0; });
    EXPECT_EQ(cells[0]->_yTexture, 320);
    EXPECT_EQ(cells[1]->_yTexture, 160);
    EXPECT_EQ(cells[2]->_yTexture, 0);
}

}  // namespace
