#pragma once
// Jobs of a stand-in that fall due on the application clock, as a device's native side
// answers after some time (a push token, a scheduled notification). Each job runs once,
// from Timer::updateAll() after the clock has passed its moment, unless cancelled or its
// owner is gone first.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace platform {

class Timer;

class DelayedDelivery {
public:
    using Key = std::uint64_t;

    DelayedDelivery();
    ~DelayedDelivery();
    DelayedDelivery(const DelayedDelivery&) = delete;
    DelayedDelivery& operator=(const DelayedDelivery&) = delete;

    Key after(std::int64_t ms, std::function<void()> job);
    void cancel(Key key);
    void cancelAll();
    std::size_t pending() const { return timers_.size(); }

private:
    std::map<Key, std::unique_ptr<Timer>> timers_;
    Key last_ = 0;
};

}  // namespace platform
