#pragma once
// The application's one time source: milliseconds since start (the engine's "getTimer")
// and the device's wall clock, both read from here and nowhere else.
//
// In manual mode (the default, and what tests use) time moves only when advanced by hand.
// The desktop frame loop switches to system mode once and calls sync() every frame, which
// is the only place the real clocks are read.
#include <chrono>
#include <cstdint>

namespace platform {

class Clock {
public:
    static constexpr std::int64_t kManualStartEpochMs = 1'700'000'000'000;  // 2023-11-14 22:13:20 UTC

    static Clock& instance();
    static void reset();                         // manual mode, 0 ms since start, wall clock at kManualStartEpochMs

    std::int64_t getTimer() const { return elapsedMs_; }    // ms since start, never goes back
    std::int64_t epochMs() const { return wallMs_; }        // ms since 1970-01-01 UTC; may jump either way

    // Manual mode.
    void advance(std::int64_t ms);               // moves both clocks forward
    void setWallClock(std::int64_t epochMs);     // the device's clock is set (forward or back); elapsed time stays

    // System mode.
    void useSystemTime();                        // from now on sync() follows the real clocks
    void sync();                                 // reads the real clocks; does nothing in manual mode
    bool isManual() const { return manual_; }

private:
    using Steady = std::chrono::steady_clock;

    bool manual_ = true;
    std::int64_t elapsedMs_ = 0;
    std::int64_t wallMs_ = kManualStartEpochMs;
    std::int64_t elapsedAtSwitchMs_ = 0;
    Steady::time_point steadyAtSwitch_{};
};

}  // namespace platform
