/*
 * Readers see cached times, which manual calls or sync move, depending on the mode.
 */
#include "platform/runtime/Clock.h"

#include <algorithm>

namespace platform {

Clock& Clock::instance() {
    static Clock clock;
    return clock;
}

// Assigns over the shared object, so references from instance() stay valid.
void Clock::reset() { instance() = Clock(); }

void Clock::advance(std::int64_t ms) {
    // Zero or negative steps are ignored, so elapsed time cannot go back.
    if (!manual_ || ms <= 0) return;
    elapsedMs_ += ms;
    wallMs_ += ms;
}

void Clock::setWallClock(std::int64_t epochMs) {
    if (manual_) wallMs_ = epochMs;
}

void Clock::useSystemTime() {
    if (!manual_) return;
    manual_ = false;
    // Elapsed time continues from here: switching at 500 ms and syncing 20 ms later gives 520.
    elapsedAtSwitchMs_ = elapsedMs_;
    steadyAtSwitch_ = Steady::now();
    sync();
}

void Clock::sync() {
    if (manual_) return;
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    const auto sinceSwitch = duration_cast<milliseconds>(Steady::now() - steadyAtSwitch_).count();
    elapsedMs_ = std::max(elapsedMs_, elapsedAtSwitchMs_ + static_cast<std::int64_t>(sinceSwitch));
    wallMs_ = duration_cast<milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace platform
