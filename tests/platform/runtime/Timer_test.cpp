/*
 * Runs Timer against a Clock that the tests move by hand, so no test waits for real time. Each
 * step advances the clock and then calls Timer::updateAll(), which fires the callbacks that have
 * come due. Callbacks append letters or count, which shows both how often and in what order they
 * ran. Clock is shared by the whole process and is reset around each test.
 */
#include "platform/runtime/Timer.h"

#include "platform/runtime/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using platform::Clock;
using platform::Timer;

namespace {

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::reset(); }
    void TearDown() override { Clock::reset(); }
    // The clock moves first, so updateAll() sees the full step as elapsed. In the reverse order
    // ticks would fire one step late.
    void step(std::int64_t ms) {
        Clock::instance().advance(ms);
        Timer::updateAll();
    }
};

TEST_F(TimerTest, OneShotFiresTickThenCompleteOnceAtItsDelay) {
    Timer timer(1000, 1);
    std::string seen;
    timer.onTimer([&] { seen += 't'; });
    timer.onTimerComplete([&] { seen += 'c'; });
    timer.start();
    step(999);
    EXPECT_EQ(seen, "");
    step(1);
    // The final tick is delivered before the completion callback.
    EXPECT_EQ(seen, "tc");
    EXPECT_FALSE(timer.running());
    step(5000);
    EXPECT_EQ(seen, "tc");
    EXPECT_EQ(timer.currentCount(), 1);
}

TEST_F(TimerTest, RepeatingForeverCatchesUpEveryTickOfALongStep) {
    // With no repeat count given, the timer keeps running until it is stopped.
    Timer timer(100);
    int ticks = 0;
    timer.onTimer([&] { ++ticks; });
    timer.start();
    step(50);
    EXPECT_EQ(ticks, 0);
    step(300);  // due at 100, 200, 300
    EXPECT_EQ(ticks, 3);
    // The clock now stands at 399. The next tick is due at 400, counted from the schedule and not
    // from the late update at 350.
    step(49);
    EXPECT_EQ(ticks, 3);
    step(1);
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(timer.running());
}

TEST_F(TimerTest, RepeatCountEndsWithComplete) {
    Timer timer(10, 3);
    int ticks = 0, completes = 0;
    timer.onTimer([&] { ++ticks; });
    timer.onTimerComplete([&] { ++completes; });
    timer.start();
    step(25);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(completes, 0);
    // At 125 many more ticks would fit, but the third, due at 30, uses up the count and completes
    // the timer.
    step(100);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(timer.running());
}

TEST_F(TimerTest, StopKeepsTheCountStartCountsAFreshDelayResetClears) {
    Timer timer(100);
    timer.start();
    step(250);
    EXPECT_EQ(timer.currentCount(), 2);
    timer.stop();
    step(1000);
    EXPECT_EQ(timer.currentCount(), 2);
    // Restarted at 1250, the timer is next due at 1350. The 50 ms that had passed since its second
    // tick are not credited.
    timer.start();
    step(99);
    EXPECT_EQ(timer.currentCount(), 2);
    step(1);
    EXPECT_EQ(timer.currentCount(), 3);
    timer.reset();
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(timer.currentCount(), 0);
}

TEST_F(TimerTest, TicksOfSeveralTimersFireInTimeOrder) {
    Timer a(100), b(250);
    std::string seen;
    a.onTimer([&] { seen += 'a'; });
    b.onTimer([&] { seen += 'b'; });
    a.start();
    b.start();
    step(300);
    // The due times merge to a at 100, a at 200, b at 250 and a at 300. Finishing one timer before
    // the next would give "aaab".
    EXPECT_EQ(seen, "aaba");
}

TEST_F(TimerTest, ATimerMayStopOrDestroyItselfInItsOwnCallback) {
    Timer stopping(10);
    int stoppingTicks = 0;
    stopping.onTimer([&] {
        ++stoppingTicks;
        stopping.stop();
    });
    stopping.start();

    auto doomed = std::make_unique<Timer>(10);
    int doomedTicks = 0;
    std::string marker = "captured state outlives nothing";
    // marker is captured by value and so lives inside the callback, which has to stay alive until
    // it returns even though its timer is gone.
    doomed->onTimer([&doomed, &doomedTicks, marker] {
        ++doomedTicks;
        doomed.reset();                   // destroys the timer running this very callback
        EXPECT_FALSE(marker.empty());     // the callback's own captures are still valid
    });
    doomed->start();

    // Ten ticks are due for each timer, but the catch-up must end after the first, since one is
    // stopped and the other no longer exists.
    step(100);
    EXPECT_EQ(stoppingTicks, 1);
    EXPECT_FALSE(stopping.running());
    EXPECT_EQ(doomedTicks, 1);
    EXPECT_EQ(doomed, nullptr);
}

TEST_F(TimerTest, LoweringTheRepeatCountBelowTheTicksStopsTheTimer) {
    Timer timer(10);
    timer.start();
    step(30);
    // Three ticks have already fired, more than the new limit of 2. The timer stops at once, and
    // the count stays at 3.
    timer.setRepeatCount(2);
    EXPECT_FALSE(timer.running());
    step(100);
    EXPECT_EQ(timer.currentCount(), 3);
}

}  // namespace
