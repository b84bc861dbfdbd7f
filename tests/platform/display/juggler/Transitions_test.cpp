/*
 * Compares easing curves with a table of known values at quarter steps, calling them both directly
 * and through the name lookup, so a name tied to the wrong curve shows up as well as a wrong
 * formula. The remaining tests cover the exact ends of the elastic curve, the exception for an
 * unknown name, and adding and replacing a named curve. Registration goes through static calls, so
 * a curve added by one test stays registered after it ends.
 */
#include "platform/display/Transitions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using platform::Transitions;

namespace {

struct CurveCase {
    const char* name;
    double (*curve)(double);
    double expected[5];  // at 0, 0.25, 0.5, 0.75, 1
};

// Expected values worked out separately from the closed forms (overshoot 1.70158, elastic
// period 0.3) in 30-digit arithmetic, not by this code.
const std::vector<CurveCase> kCurves = {
    {"linear", &Transitions::linear, {0, 0.25, 0.5, 0.75, 1}},
    {"easeIn", &Transitions::easeIn, {0, 0.015625, 0.125, 0.421875, 1}},
    {"easeOut", &Transitions::easeOut, {0, 0.578125, 0.875, 0.984375, 1}},
    {"easeInOut", &Transitions::easeInOut, {0, 0.0625, 0.5, 0.9375, 1}},
    {"easeInBack", &Transitions::easeInBack, {0, -0.0641365625, -0.0876975, 0.1825903125, 1}},
    {"easeOutBack", &Transitions::easeOutBack, {0, 0.8174096875, 1.0876975, 1.0641365625, 1}},
    {"easeInOutBack", &Transitions::easeInOutBack, {0, -0.04384875, 0.5, 1.04384875, 1}},
    {"easeOutElastic", &Transitions::easeOutElastic, {0, 0.91161165235168156, 1.015625, 1.0055242717280199, 1}},
};

TEST(Transitions, CurvesAndTheirRegisteredNamesGiveTheExpectedValues) {
    for (const CurveCase& c : kCurves) {
        auto byName = Transitions::get(c.name);
        for (int i = 0; i < 5; ++i) {
            double t = i / 4.0;
            EXPECT_NEAR(c.curve(t), c.expected[i], 1e-12) << c.name << " at " << t;
            EXPECT_NEAR(byName(t), c.expected[i], 1e-12) << "\"" << c.name << "\" at " << t;
        }
    }
}

// Compared exactly, unlike the table above. With period 0.3 the decaying sine gives 1 + 0.5 / 1024
// at t = 1, so the end value cannot come from the formula alone.
TEST(Transitions, ElasticLandsExactlyOnItsEnds) {
    EXPECT_EQ(Transitions::easeOutElastic(0), 0.0);
    EXPECT_EQ(Transitions::easeOutElastic(1), 1.0);
}

TEST(Transitions, UnknownNameThrows) {
    EXPECT_THROW(Transitions::get("easeSideways"), std::invalid_argument);
}

TEST(Transitions, RegisteredCurveIsFoundByItsName) {
    // The goal icon's back ease-out with overshoot 5.
    Transitions::registerTransition("test.outBack5", [](double t) { return (t - 1) * (t - 1) * (6 * (t - 1) + 5) + 1; });
    auto curve = Transitions::get("test.outBack5");
    EXPECT_NEAR(curve(0), 0, 1e-12);
    EXPECT_NEAR(curve(0.5), 1.5, 1e-12);  // 0.25 * (-3 + 5) + 1
    EXPECT_NEAR(curve(1), 1, 1e-12);

    // Registering a name again replaces its curve: the old formula would give 0.49 * 0.8 + 1 =
    // 1.392 at 0.3.
    Transitions::registerTransition("test.outBack5", &Transitions::linear);
    EXPECT_NEAR(Transitions::get("test.outBack5")(0.3), 0.3, 1e-12);
}

}  // namespace
