/*
 * Counts elapsed time towards a delay and makes the stored call whenever it is reached, until the
 * repeat count runs out; handles reach the call through a weak pointer and mark it complete before
 * taking it off its juggler.
 */
#include "platform/display/DelayedCall.h"

#include <algorithm>

#include "platform/display/Juggler.h"

namespace platform {

namespace {

// Frame times rarely add up exactly; times this close count as equal.
constexpr double TIME_EPSILON = 1e-9;

}  // namespace

DelayedCall::DelayedCall(std::function<void()> call, double delay, int repeatCount)
    : call_(std::move(call)), delay_(delay > 0 ? delay : 0), repeatCount_(repeatCount < 0 ? 1 : repeatCount) {}

double DelayedCall::quietTime() const { return complete_ ? kForever : std::max(0.0, delay_ - currentTime_); }

void DelayedCall::advanceTime(double seconds) {
    if (complete_) return;
    const Juggler* clock = juggler_;
    currentTime_ += seconds;
    // With a delay of 0.5 and an advance of 1.2, two calls are made, at 1.2 and 0.7, and 0.2 is
    // carried over.
    while (currentTime_ + TIME_EPSILON >= delay_) {
        // Set before the call runs, so isComplete() is already true inside the last one.
        if (repeatCount_ == 1) complete_ = true;
        else if (repeatCount_ > 1) --repeatCount_;
        currentTime_ -= delay_;
        if (currentTime_ < TIME_EPSILON) currentTime_ = 0;
        if (call_) call_();
        // Cancelled, or taken off its clock, from inside the call.
        if (complete_ || juggler_ != clock) return;
        if (delay_ <= 0) {
            currentTime_ = 0;
            return;
        }
    }
}

bool DelayedCallHandle::active() const {
    auto call = call_.lock();
    return call && !call->complete_ && call->juggler_;
}

void DelayedCallHandle::cancel() {
    auto call = call_.lock();
    if (!call) return;
    call->complete_ = true;
    if (call->juggler_) call->juggler_->remove(call);
}

}  // namespace platform
