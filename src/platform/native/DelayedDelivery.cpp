#include "platform/native/DelayedDelivery.h"

#include "platform/runtime/Timer.h"

#include <utility>

namespace platform {

DelayedDelivery::DelayedDelivery() = default;
DelayedDelivery::~DelayedDelivery() = default;

DelayedDelivery::Key DelayedDelivery::after(std::int64_t ms, std::function<void()> job) {
    const Key key = ++last_;
    auto timer = std::make_unique<Timer>(ms, 1);
    timer->onTimer([this, key, job = std::move(job)]() mutable {
        // The job may schedule or cancel others; it runs after its own timer is gone.
        auto run = std::move(job);
        timers_.erase(key);
        if (run) run();
    });
    timer->start();
    timers_[key] = std::move(timer);
    return key;
}

void DelayedDelivery::cancel(Key key) { timers_.erase(key); }

void DelayedDelivery::cancelAll() { timers_.clear(); }

}  // namespace platform
