#pragma once
// A timer outside the display clock: fires its "timer" callback every `delay` ms of the
// application clock, `repeatCount` times (0 = until stopped), then its "timerComplete"
// callback. Timers fire from Timer::updateAll(), which the frame loop calls after the
// clock has moved; ticks that fell due in one step fire in time order, each once.
//
// A callback may stop, restart, reconfigure or destroy its own timer (or any other).
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class Timer {
public:
    using Callback = std::function<void()>;

    explicit Timer(std::int64_t delayMs, int repeatCount = 0);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void start();                          // counts the first delay from now; no effect while running
    void stop();                           // keeps currentCount
    void reset();                          // stops and sets currentCount to 0

    bool running() const;
    int currentCount() const;              // ticks fired since the last reset
    std::int64_t delay() const;
    void setDelay(std::int64_t delayMs);   // while running, the next tick comes a full new delay from now
    int repeatCount() const;
    void setRepeatCount(int count);        // a count already reached stops the timer

    void onTimer(Callback callback);
    void onTimerComplete(Callback callback);

    static void updateAll();               // fires every tick due by Clock::instance().getTimer()

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace platform
