#pragma once
// Calls a function once a delay has passed, on a Juggler; with a repeat count it calls it
// again every `delay` seconds (0 = for ever). Time left over after a call counts towards the
// next, so a long frame makes every call that fell into it, in order; a zero delay calls
// once an advance.
#include <functional>
#include <memory>

#include "platform/display/IAnimatable.h"

namespace platform {

class Juggler;

class DelayedCall : public IAnimatable {
public:
    DelayedCall(std::function<void()> call, double delay, int repeatCount = 1);

    double delay() const { return delay_; }
    double currentTime() const { return currentTime_; }  // time since the last call (or the start)
    int repeatCount() const { return repeatCount_; }     // calls still to make; 0 = for ever
    void setRepeatCount(int count) { repeatCount_ = count < 0 ? 1 : count; }
    // True after the last call, or once cancelled.
    bool isComplete() const { return complete_; }

    void advanceTime(double seconds) override;
    double quietTime() const override;  // until the next call

private:
    friend class Juggler;
    friend class DelayedCallHandle;

    std::function<void()> call_;
    double delay_;
    double currentTime_ = 0;
    int repeatCount_;
    bool complete_ = false;
    Juggler* juggler_ = nullptr;  // kept by the juggler that holds this call
};

// Refers to a delayed call without owning it. Harmless when stale: once the call has been
// made, cancelled or dropped with its juggler, cancel() does nothing and active() is false.
class DelayedCallHandle {
public:
    DelayedCallHandle() = default;
    explicit DelayedCallHandle(const std::shared_ptr<DelayedCall>& call) : call_(call) {}

    // True while the call is waiting on a juggler to be made (again).
    bool active() const;
    // Makes no more calls and takes the call off its juggler; safe inside the call itself.
    void cancel();
    // The call, while it exists.
    std::shared_ptr<DelayedCall> lock() const { return call_.lock(); }

private:
    std::weak_ptr<DelayedCall> call_;
};

}  // namespace platform
