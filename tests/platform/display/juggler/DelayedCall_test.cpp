/*
 * Checks when delayed calls fire, how often, and how they are cancelled, mainly through
 * Juggler::delayCall and the handle it returns, and once on a DelayedCall advanced by hand. Time
 * passes only through advanceTime(), so results depend on the steps given and not on a real clock.
 * The first test runs a table of timings; the others act from inside a running call or through
 * handles whose call is gone.
 */
#include "platform/display/DelayedCall.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/display/Juggler.h"

using platform::DelayedCall;
using platform::DelayedCallHandle;
using platform::Juggler;

namespace {

// One row: the steps are fed in turn to a new juggler. A repeatCount of 0 sets no limit, so such
// rows stay active.
struct RepeatCase {
    const char* name;
    double delay;
    int repeatCount;
    std::vector<double> steps;
    int expectedCalls;
    bool activeAfter;
};

TEST(DelayedCall, CallsOnceItsDelayHasPassedAsOftenAsAsked) {
    // With a delay of 0.5, a step of 0.75 fires once and leaves 0.25; the next 0.25 fills the
    // delay again and fires a second time. A step of 1.0 holds four delays of 0.25 and makes four
    // calls, or three if the count is 3.
    const std::vector<RepeatCase> cases = {
        {"before its delay", 0.5, 1, {0.25}, 0, true},
        {"once at its delay", 0.5, 1, {0.25, 0.25}, 1, false},
        {"once only", 0.5, 1, {0.5, 0.5, 0.5}, 1, false},
        {"three times in tenths", 0.1, 3, {0.1, 0.1, 0.1, 0.1, 0.1}, 3, false},
        {"third call still to come", 0.1, 3, {0.1, 0.1, 0.05}, 2, true},
        {"a long frame makes every call in it", 0.25, 0, {1.0}, 4, true},
        {"a long frame stops at the count", 0.25, 3, {1.0}, 3, false},
        {"left-over time counts towards the next", 0.5, 0, {0.75, 0.25}, 2, true},
        {"zero delay calls once an advance", 0, 0, {0.1, 0.1, 0.1}, 3, true},
    };
    for (const RepeatCase& c : cases) {
        Juggler juggler;
        int calls = 0;
        DelayedCallHandle handle = juggler.delayCall([&] { ++calls; }, c.delay, c.repeatCount);
        for (double s : c.steps) juggler.advanceTime(s);
        EXPECT_EQ(calls, c.expectedCalls) << c.name;
        EXPECT_EQ(handle.active(), c.activeAfter) << c.name;
        // For a finished call lock() gives null, which the juggler must report as not contained.
        EXPECT_EQ(juggler.contains(handle.lock()), c.activeAfter) << c.name;
    }
}

TEST(DelayedCall, ReschedulingFromInsideACallKeepsItsPace) {
    // A chain hidden one item every 0.05 s: each step schedules the next.
    Juggler juggler;
    std::vector<double> times;
    // A std::function, because the lambda has to name itself to schedule its next run. It is
    // captured by reference and must outlive the advances.
    std::function<void()> step = [&] {
        times.push_back(juggler.elapsedTime());
        if (times.size() < 4) juggler.delayCall(step, 0.05);
    };
    juggler.delayCall(step, 0.05);
    for (int i = 0; i < 10; ++i) juggler.advanceTime(0.05);
    ASSERT_EQ(times.size(), 4u);
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], 0.05 * (i + 1), 1e-9);
}

TEST(DelayedCall, CancelledFromInsideItselfCallsNoMore) {
    Juggler juggler;
    int calls = 0;
    // Declared first so the lambda can capture it; it is assigned before time first moves.
    DelayedCallHandle handle;
    handle = juggler.delayCall(
        [&] {
            if (++calls == 3) handle.cancel();
        },
        0.1, 0);
    juggler.advanceTime(1.0);  // ten calls due, the third cancels
    juggler.advanceTime(1.0);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(handle.active());
    EXPECT_FALSE(juggler.contains(handle.lock()));
}

TEST(DelayedCall, RemovedByItsHandleBeforeItFires) {
    Juggler juggler, other;
    int calls = 0;
    // Adds 10 where the other adds 1, so the total tells which call ran.
    auto kept = juggler.delayCall([&] { calls += 10; }, 0.5);
    auto dropped = juggler.delayCall([&] { ++calls; }, 0.5);
    other.removeDelayedCalls(kept);  // not on that juggler: stays
    juggler.removeDelayedCalls(dropped);
    EXPECT_FALSE(dropped.active());
    juggler.advanceTime(1.0);
    EXPECT_EQ(calls, 10);
}

TEST(DelayedCall, StaleHandlesAreHarmless) {
    Juggler juggler;
    int calls = 0;
    auto handle = juggler.delayCall([&] { ++calls; }, 0.1);
    juggler.advanceTime(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(handle.active());
    EXPECT_EQ(handle.lock(), nullptr);  // the juggler let it go
    handle.cancel();
    juggler.removeDelayedCalls(handle);

    // Never had a call at all, and must behave like a handle whose call is finished.
    DelayedCallHandle never;
    EXPECT_FALSE(never.active());
    never.cancel();
    juggler.removeDelayedCalls(never);
}

TEST(DelayedCall, RunsOnItsOwnWithoutAJuggler) {
    int calls = 0;
    DelayedCall call([&] { ++calls; }, 0.3, 2);
    call.advanceTime(0.2);
    EXPECT_EQ(calls, 0);
    call.advanceTime(0.2);
    EXPECT_EQ(calls, 1);
    // 0.4 has passed: the call fired at 0.3 and 0.1 carries over, so the next 0.2 is enough for
    // the second.
    EXPECT_NEAR(call.currentTime(), 0.1, 1e-12);
    call.advanceTime(0.2);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(call.isComplete());
}

}  // namespace
