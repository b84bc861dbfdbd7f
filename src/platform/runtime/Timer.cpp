#include "platform/runtime/Timer.h"

#include "platform/runtime/Clock.h"

#include <algorithm>
#include <vector>

namespace platform {

struct Timer::State {
    std::int64_t delayMs = 1;
    int repeatCount = 0;
    int currentCount = 0;
    bool running = false;
    std::int64_t nextDueMs = 0;
    std::uint64_t startOrder = 0;   // breaks ties between timers due at the same moment
    Callback onTimer;
    Callback onComplete;
};

namespace {

// Running timers. Weak so that a timer destroyed anywhere simply drops out.
std::vector<std::weak_ptr<Timer::State>>& registry() {
    static std::vector<std::weak_ptr<Timer::State>> timers;
    return timers;
}

std::uint64_t nextStartOrder() {
    static std::uint64_t order = 0;
    return ++order;
}

std::int64_t now() { return Clock::instance().getTimer(); }

// A zero or negative delay would fire without end within one update.
std::int64_t sanitizedDelay(std::int64_t ms) { return std::max<std::int64_t>(ms, 1); }

void unregister(const Timer::State* state) {
    auto& timers = registry();
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [state](const std::weak_ptr<Timer::State>& w) {
                                    auto s = w.lock();
                                    return !s || s.get() == state;
                                }),
                 timers.end());
}

}  // namespace

Timer::Timer(std::int64_t delayMs, int repeatCount) : state_(std::make_shared<State>()) {
    state_->delayMs = sanitizedDelay(delayMs);
    state_->repeatCount = std::max(repeatCount, 0);
}

Timer::~Timer() {
    stop();
    // Callbacks may still be running (a timer destroyed inside its own callback): the
    // state lives on in the update that fired it and sees running == false.
}

void Timer::start() {
    if (state_->running) return;
    state_->running = true;
    state_->nextDueMs = now() + state_->delayMs;
    state_->startOrder = nextStartOrder();
    registry().push_back(state_);
}

void Timer::stop() {
    if (!state_->running) return;
    state_->running = false;
    unregister(state_.get());
}

void Timer::reset() {
    stop();
    state_->currentCount = 0;
}

bool Timer::running() const { return state_->running; }
int Timer::currentCount() const { return state_->currentCount; }
std::int64_t Timer::delay() const { return state_->delayMs; }
int Timer::repeatCount() const { return state_->repeatCount; }

void Timer::setDelay(std::int64_t delayMs) {
    state_->delayMs = sanitizedDelay(delayMs);
    if (state_->running) state_->nextDueMs = now() + state_->delayMs;
}

void Timer::setRepeatCount(int count) {
    state_->repeatCount = std::max(count, 0);
    if (state_->repeatCount > 0 && state_->currentCount >= state_->repeatCount) stop();
}

void Timer::onTimer(Callback callback) { state_->onTimer = std::move(callback); }
void Timer::onTimerComplete(Callback callback) { state_->onComplete = std::move(callback); }

void Timer::updateAll() {
    for (;;) {
        // The running timer due earliest (and started first among equals), if any is due.
        const std::int64_t t = now();
        std::shared_ptr<State> due;
        for (const auto& weak : registry()) {
            auto s = weak.lock();
            if (!s || !s->running || s->nextDueMs > t) continue;
            if (!due || s->nextDueMs < due->nextDueMs ||
                (s->nextDueMs == due->nextDueMs && s->startOrder < due->startOrder))
                due = std::move(s);
        }
        if (!due) return;

        // `due` keeps the state (and the callbacks being run) alive even if the Timer
        // object is destroyed from inside a callback.
        ++due->currentCount;
        const bool finished = due->repeatCount > 0 && due->currentCount >= due->repeatCount;
        if (finished) {
            due->running = false;
            unregister(due.get());
        } else {
            due->nextDueMs += due->delayMs;
        }
        if (due->onTimer) {
            Callback tick = due->onTimer;  // a copy: the callback may replace itself
            tick();
        }
        if (finished && due->onComplete) {
            Callback complete = due->onComplete;
            complete();
        }
    }
}

}  // namespace platform
