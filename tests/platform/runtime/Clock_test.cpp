/*
 * Checks the process-wide clock in its manual mode, where time moves by explicit steps, and in
 * system mode, where it follows the real clocks. The instance is shared state, so the fixture
 * resets it before and after each test, which puts it back to manual with no time elapsed. Elapsed
 * time and wall time are checked apart: a step moves both, setting the wall clock moves only the
 * second.
 */
#include "platform/runtime/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

using platform::Clock;

namespace {

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::reset(); }
    void TearDown() override { Clock::reset(); }
    Clock& clock = Clock::instance();
};

TEST_F(ClockTest, ManualClockMovesOnlyWhenAdvanced) {
    EXPECT_TRUE(clock.isManual());
    EXPECT_EQ(clock.getTimer(), 0);
    EXPECT_EQ(clock.epochMs(), Clock::kManualStartEpochMs);
    clock.sync();
    EXPECT_EQ(clock.getTimer(), 0);
    clock.advance(1500);
    clock.advance(-200);  // time never runs backwards
    EXPECT_EQ(clock.getTimer(), 1500);
    EXPECT_EQ(clock.epochMs(), Clock::kManualStartEpochMs + 1500);
}

TEST_F(ClockTest, SettingTheWallClockLeavesElapsedTimeAlone) {
    clock.advance(100);
    clock.setWallClock(5'000'000);
    clock.advance(40);
    EXPECT_EQ(clock.epochMs(), 5'000'040);
    clock.setWallClock(4'000'000);  // the device clock is set back
    EXPECT_EQ(clock.epochMs(), 4'000'000);
    // 100 + 40: neither change of the wall clock counts.
    EXPECT_EQ(clock.getTimer(), 140);
}

TEST_F(ClockTest, SystemModeFollowsTheRealClocksAndIgnoresManualSteps) {
    clock.advance(250);
    clock.useSystemTime();
    EXPECT_FALSE(clock.isManual());
    EXPECT_GE(clock.getTimer(), 250);  // elapsed time carries on from where it stood
    const auto before = clock.getTimer();
    clock.advance(1'000'000);
    clock.sync();
    EXPECT_GE(clock.getTimer(), before);
    // The ignored step of 1,000,000 ms would break this upper bound.
    EXPECT_LT(clock.getTimer(), before + 1'000'000);
    using namespace std::chrono;
    const auto real = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    EXPECT_LE(std::llabs(clock.epochMs() - real), 60'000);
}

}  // namespace
