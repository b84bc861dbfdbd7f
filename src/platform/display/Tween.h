#pragma once
// Animates numeric properties of one target from their values at the tween's start to given
// end values over a time, along an easing curve, on a Juggler.
//
// The target is held weakly. When it no longer exists, or is a display object that has been
// disposed, the tween finishes silently: no more property writes, no callbacks, and its
// juggler drops it. Start values are read when the tween starts, that is once its delay has
// passed, right after onStart, so onStart may still place the target.
//
// Repeats: repeatCount passes in all (0 = for ever), repeatDelay seconds between passes;
// with reverse set every second pass retraces the one before backwards in time. Time left
// over at the end of a pass carries into the next one.
//
// Callbacks run inside advanceTime and may do anything: dispose the target, remove tweens,
// purge the clock. When the tween is taken off its juggler or its target goes away inside
// a callback (or inside an accessor's setter, through the events it raises), it stops at
// once: nothing of that advance runs after it.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/IAnimatable.h"
#include "platform/display/Transitions.h"

namespace platform {

class Juggler;

class Tween : public IAnimatable {
public:
    using Callback = std::function<void(Tween&)>;

    // Display object properties a tween can animate by name; Scale animates both axes.
    enum class Property { X, Y, ScaleX, ScaleY, Scale, Rotation, Alpha, PivotX, PivotY, Width, Height };

    // A tween of `time` seconds on any shared-owned target.
    template <class T>
    Tween(const std::shared_ptr<T>& target, double time, Transition transition = &Transitions::linear)
        : target_(target), time_(time > 0 ? time : 0) {
        if constexpr (std::is_base_of_v<DisplayObject, T>) {
            display_ = target;
            isDisplay_ = true;
        }
        setTransition(std::move(transition));
    }

    // ---- what moves --------------------------------------------------------------------------
    // Any numeric property through its accessors. They are called only while the target
    // lives, so they may capture it by plain pointer; they only read and write the value.
    Tween& animate(std::function<double()> getter, std::function<void(double)> setter, double endValue);
    // A display object's property; throws std::logic_error when the target is no display object.
    Tween& animate(Property property, double endValue);
    Tween& moveTo(double x, double y) { return animate(Property::X, x).animate(Property::Y, y); }
    Tween& scaleTo(double scale) { return animate(Property::Scale, scale); }
    Tween& fadeTo(double alpha) { return animate(Property::Alpha, alpha); }

    // ---- timing ------------------------------------------------------------------------------
    double time() const { return time_; }
    double delay() const { return delay_; }
    Tween& setDelay(double seconds);  // effective until the tween has started
    int repeatCount() const { return repeatCount_; }
    Tween& setRepeatCount(int count) { repeatCount_ = count < 0 ? 1 : count; return *this; }
    double repeatDelay() const { return repeatDelay_; }
    Tween& setRepeatDelay(double seconds) { repeatDelay_ = seconds > 0 ? seconds : 0; return *this; }
    bool reverse() const { return reverse_; }
    Tween& setReverse(bool reverse) { reverse_ = reverse; return *this; }
    const Transition& transition() const { return transition_; }
    Tween& setTransition(Transition transition);  // an empty function means linear
    Tween& setTransition(const std::string& name);  // a registered name, see Transitions

    // The tween its juggler starts when this one completes (not when it finishes silently or
    // is removed); it starts from the juggler's next advance and reads its start values then.
    const std::shared_ptr<Tween>& nextTween() const { return nextTween_; }
    Tween& setNextTween(std::shared_ptr<Tween> next) { nextTween_ = std::move(next); return *this; }

    // ---- callbacks ---------------------------------------------------------------------------
    // onStart once, when the delay has passed; onUpdate after every step's property writes;
    // onRepeat at the end of every pass but the last; onComplete at the end of the last.
    Tween& setOnStart(Callback fn) { onStart_ = std::move(fn); return *this; }
    Tween& setOnUpdate(Callback fn) { onUpdate_ = std::move(fn); return *this; }
    Tween& setOnRepeat(Callback fn) { onRepeat_ = std::move(fn); return *this; }
    Tween& setOnComplete(Callback fn) { onComplete_ = std::move(fn); return *this; }
    Tween& setOnStart(std::function<void()> fn) { return setOnStart(wrap(std::move(fn))); }
    Tween& setOnUpdate(std::function<void()> fn) { return setOnUpdate(wrap(std::move(fn))); }
    Tween& setOnRepeat(std::function<void()> fn) { return setOnRepeat(wrap(std::move(fn))); }
    Tween& setOnComplete(std::function<void()> fn) { return setOnComplete(wrap(std::move(fn))); }

    // ---- state -------------------------------------------------------------------------------
    // Time into the current pass: negative while a delay runs, at most time().
    double currentTime() const { return currentTime_; }
    // The eased ratio of the current pass that the properties are at (retraced on reversed passes).
    double progress() const;
    bool isComplete() const { return complete_; }
    // True once the target no longer exists or has been disposed.
    bool targetGone() const;
    // True when this tween animates the given target.
    bool hasTarget(const std::weak_ptr<const void>& target) const;

    void advanceTime(double seconds) override;
    // Until the start (its start values are read then), the end of the pass or, with an
    // onUpdate, no time at all.
    double quietTime() const override;

private:
    friend class Juggler;

    struct Animated {
        std::function<double()> get;
        std::function<void(double)> set;
        double start = 0, end = 0;
    };

    static Callback wrap(std::function<void()> fn);
    bool stopped(const Juggler* clock);  // after a callback: must this advance end here?
    void readStartValues();
    void applyProgress();
    void complete();
    void finishSilently();
    void release();

    std::weak_ptr<const void> target_;
    std::weak_ptr<DisplayObject> display_;
    bool isDisplay_ = false;
    std::vector<Animated> animated_;
    Transition transition_;
    double time_;
    double delay_ = 0, repeatDelay_ = 0;
    double currentTime_ = 0;
    int repeatCount_ = 1;
    int pass_ = 0;
    bool reverse_ = false;
    bool started_ = false, startRead_ = false;
    bool complete_ = false, finished_ = false;
    Callback onStart_, onUpdate_, onRepeat_, onComplete_;
    std::shared_ptr<Tween> nextTween_;

    // Kept by the juggler that holds this tween.
    Juggler* juggler_ = nullptr;
    bool chained_ = false;
};

}  // namespace platform
