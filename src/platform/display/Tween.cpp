#include "platform/display/Tween.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform {

namespace {

// Frame times rarely add up exactly (ten frames of 0.1 s fall short of a second by a
// rounding error); times this close count as equal.
constexpr double TIME_EPSILON = 1e-9;

}  // namespace

Tween::Callback Tween::wrap(std::function<void()> fn) {
    if (!fn) return {};
    return [fn = std::move(fn)](Tween&) { fn(); };
}

Tween& Tween::animate(std::function<double()> getter, std::function<void(double)> setter, double endValue) {
    animated_.push_back({std::move(getter), std::move(setter), 0, endValue});
    return *this;
}

Tween& Tween::animate(Property property, double endValue) {
    if (!isDisplay_) throw std::logic_error("Tween::animate: the target is no display object");
    auto target = display_.lock();
    if (!target) return *this;  // gone already: the tween finishes at its first step
    DisplayObject* d = target.get();
    switch (property) {
        case Property::X: return animate([d] { return d->x(); }, [d](double v) { d->setX(v); }, endValue);
        case Property::Y: return animate([d] { return d->y(); }, [d](double v) { d->setY(v); }, endValue);
        case Property::ScaleX:
            return animate([d] { return d->scaleX(); }, [d](double v) { d->setScaleX(v); }, endValue);
        case Property::ScaleY:
            return animate([d] { return d->scaleY(); }, [d](double v) { d->setScaleY(v); }, endValue);
        case Property::Scale: return animate(Property::ScaleX, endValue).animate(Property::ScaleY, endValue);
        case Property::Rotation:
            return animate([d] { return d->rotation(); }, [d](double v) { d->setRotation(v); }, endValue);
        case Property::Alpha:
            return animate([d] { return d->alpha(); }, [d](double v) { d->setAlpha(v); }, endValue);
        case Property::PivotX:
            return animate([d] { return d->pivotX(); }, [d](double v) { d->setPivotX(v); }, endValue);
        case Property::PivotY:
            return animate([d] { return d->pivotY(); }, [d](double v) { d->setPivotY(v); }, endValue);
        case Property::Width:
            return animate([d] { return d->width(); }, [d](double v) { d->setWidth(v); }, endValue);
        case Property::Height:
            return animate([d] { return d->height(); }, [d](double v) { d->setHeight(v); }, endValue);
    }
    return *this;
}

Tween& Tween::setDelay(double seconds) {
    if (seconds < 0) seconds = 0;
    if (!started_) currentTime_ += delay_ - seconds;
    delay_ = seconds;
    return *this;
}

Tween& Tween::setTransition(Transition transition) {
    transition_ = transition ? std::move(transition) : Transition(&Transitions::linear);
    return *this;
}

Tween& Tween::setTransition(const std::string& name) { return setTransition(Transitions::get(name)); }

double Tween::progress() const {
    double ratio;
    if (time_ > 0) ratio = std::clamp(currentTime_ / time_, 0.0, 1.0);
    else ratio = started_ && currentTime_ >= 0 ? 1.0 : 0.0;
    bool reversed = reverse_ && pass_ % 2 == 1;
    return transition_(reversed ? 1.0 - ratio : ratio);
}

bool Tween::targetGone() const {
    if (isDisplay_) {
        auto d = display_.lock();
        return !d || d->isDisposed();
    }
    return target_.expired();
}

bool Tween::hasTarget(const std::weak_ptr<const void>& target) const {
    // Same owner: compares the objects' control blocks, which outlive them as long as a
    // weak reference does, so a new object at an old address never matches.
    return !target_.owner_before(target) && !target.owner_before(target_);
}

bool Tween::stopped(const Juggler* clock) {
    if (finished_ || juggler_ != clock) return true;
    if (targetGone()) {
        finishSilently();
        return true;
    }
    return false;
}

void Tween::readStartValues() {
    for (Animated& a : animated_) a.start = a.get();
    startRead_ = true;
}

void Tween::applyProgress() {
    double p = progress();
    for (const Animated& a : animated_) a.set(a.start + (a.end - a.start) * p);
}

void Tween::advanceTime(double seconds) {
    if (finished_) return;
    const Juggler* clock = juggler_;
    double carry = seconds;
    for (;;) {
        if (targetGone()) return finishSilently();

        currentTime_ += carry;
        carry = 0;
        if (std::abs(currentTime_) < TIME_EPSILON) currentTime_ = 0;
        if (std::abs(currentTime_ - time_) < TIME_EPSILON) currentTime_ = time_;
        if (currentTime_ < 0 || (currentTime_ == 0 && time_ > 0)) return;  // delay still running
        if (currentTime_ > time_) {
            carry = currentTime_ - time_;
            currentTime_ = time_;
        }

        if (!started_) {
            started_ = true;
            if (onStart_) {
                onStart_(*this);
                if (stopped(clock)) return;
            }
        }
        // The target is known to live here: checked above and after every callback.
        if (!startRead_) readStartValues();
        applyProgress();
        // A setter may raise events whose listeners take the tween off or drop the target.
        if (stopped(clock)) return;
        if (onUpdate_) {
            onUpdate_(*this);
            if (stopped(clock)) return;
        }
        if (currentTime_ < time_) return;

        if (repeatCount_ == 0 || pass_ + 1 < repeatCount_) {
            ++pass_;
            currentTime_ = -repeatDelay_;
            if (onRepeat_) {
                onRepeat_(*this);
                if (stopped(clock)) return;
            }
            // A pass that takes no time repeats once an advance, not endlessly within one.
            if (time_ + repeatDelay_ <= 0 || carry <= 0) return;
            continue;
        }
        return complete();
    }
}

void Tween::complete() {
    finished_ = complete_ = true;
    Callback done = std::move(onComplete_);
    release();
    if (done) done(*this);
}

void Tween::finishSilently() {
    finished_ = true;
    release();
}

void Tween::release() {
    // A finished tween keeps nothing of its target's world alive through its callbacks.
    animated_.clear();
    onStart_ = onUpdate_ = onRepeat_ = onComplete_ = nullptr;
}

double Tween::quietTime() const {
    if (finished_) return kForever;
    if (onUpdate_) return 0;
    // A tween without a delay starts at its first advance, reading what earlier tweens of
    // that advance have written: the frame it starts in counts.
    if (!started_) return currentTime_ < 0 ? -currentTime_ : 0;
    return std::max(0.0, time_ - currentTime_);
}

}  // namespace platform
