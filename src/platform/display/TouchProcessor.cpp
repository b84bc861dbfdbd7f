/*
 * Turns queued raw input into touches and sends them to display objects as touch events. Input
 * waits until advanceTime or cancelTouches drains the queue, and each entry is a round of its own:
 * it updates the list of current touches, dispatches, then drops ended ones. The target is
 * hit-tested on Began and Hover only, so a moving finger stays with the object it started on.
 */
#include "platform/display/TouchProcessor.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

namespace platform {

void TouchProcessor::enqueue(int id, TouchPhase phase, double globalX, double globalY) {
    queue_.push_back({id, phase, globalX, globalY});
}

void TouchProcessor::advanceTime(double seconds) {
    // The clock advances first, so taps expire and new touches are stamped by the same time.
    elapsed_ += seconds;
    // Old taps no longer count towards a multi-tap.
    lastTaps_.erase(std::remove_if(lastTaps_.begin(), lastTaps_.end(),
                                   [&](const Touch& t) { return elapsed_ - t.timestamp > MULTITAP_TIME; }),
                    lastTaps_.end());
    processQueue();
}

void TouchProcessor::cancelTouches() {
    queue_.clear();
    // The endings are queued rather than processed here because process() changes current_. A
    // hovering touch ignores its ending and stays.
    for (auto& t : current_) queue_.push_back({t.id, TouchPhase::Ended, t.globalX, t.globalY});
    processQueue();
}

void TouchProcessor::processQueue() {
    while (!queue_.empty()) {
        // The entry is copied and removed before processing, so input queued by an event handler
        // is picked up by this same loop.
        Input input = queue_.front();
        queue_.pop_front();
        process(input);
    }
}

void TouchProcessor::process(const Input& input) {
    // A finger that begins again without having ended first ends at its old target.
    if (input.phase == TouchPhase::Began) {
        auto old = std::find_if(current_.begin(), current_.end(), [&](const Touch& t) { return t.id == input.id; });
        if (old != current_.end() && old->phase != TouchPhase::Hover)
            process({input.id, TouchPhase::Ended, old->globalX, old->globalY});
    }
    // A touch that ended in an earlier round is gone; the rest stand still this round.
    for (auto& t : current_)
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;

    // Searched only now, because the recursive call above may have removed elements from current_.
    auto it = std::find_if(current_.begin(), current_.end(), [&](const Touch& t) { return t.id == input.id; });
    std::vector<std::weak_ptr<DisplayObject>> extraTargets;

    if (input.phase == TouchPhase::Began || input.phase == TouchPhase::Hover) {
        // Hover input is ignored while the same id is pressed.
        if (it != current_.end() && it->phase != TouchPhase::Hover && input.phase == TouchPhase::Hover) return;
        Touch touch;
        // Only a hovering touch can be found here. Its last position is carried over as the
        // previous one, whereas a new touch starts with both equal and so shows no movement.
        if (it != current_.end()) {
            touch = *it;
            current_.erase(it);
        } else {
            touch.id = input.id;
            touch.globalX = input.x;
            touch.globalY = input.y;
        }
        touch.previousGlobalX = touch.globalX;
        touch.previousGlobalY = touch.globalY;
        touch.globalX = input.x;
        touch.globalY = input.y;
        touch.phase = input.phase;
        touch.timestamp = elapsed_;
        DisplayObject* hit = stage_.hitTest({input.x, input.y});
        // With nothing hit the touch has no target, yet it still appears in events sent for other
        // touches.
        touch.targetRef = hit ? hit->weak_from_this() : std::weak_ptr<DisplayObject>();
        if (input.phase == TouchPhase::Began) {
            touch.tapCount = 1;
            for (auto& tap : lastTaps_)
                if (std::hypot(tap.globalX - input.x, tap.globalY - input.y) <= MULTITAP_DISTANCE) {
                    // The first remembered tap close enough decides: one with count 1 makes this
                    // touch a double tap with count 2.
                    touch.tapCount = tap.tapCount + 1;
                    break;
                }
        } else {
            // The object the mouse left learns that it is no longer hovered.
            auto old = hoverTarget_.lock();
            if (old && old.get() != hit) extraTargets.push_back(old);
            hoverTarget_ = touch.targetRef;
        }
        current_.push_back(touch);
    } else {
        if (it == current_.end() || it->phase == TouchPhase::Hover) return;  // never began
        it->previousGlobalX = it->globalX;
        it->previousGlobalY = it->globalY;
        it->globalX = input.x;
        it->globalY = input.y;
        // Any phase other than Ended that reaches this branch is recorded as Moved.
        it->phase = input.phase == TouchPhase::Ended ? TouchPhase::Ended : TouchPhase::Moved;
        it->timestamp = elapsed_;
        if (it->phase == TouchPhase::Ended) {
            // One tap is remembered per id, the latest, with its end time as the start of the
            // multi-tap window.
            lastTaps_.erase(std::remove_if(lastTaps_.begin(), lastTaps_.end(),
                                           [&](const Touch& t) { return t.id == it->id; }),
                            lastTaps_.end());
            lastTaps_.push_back(*it);
        }
    }

    dispatch(extraTargets);
    // Ended touches are removed only after dispatch, so their targets still see the Ended phase.
    current_.erase(std::remove_if(current_.begin(), current_.end(),
                                  [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                   current_.end());
}

void TouchProcessor::dispatch(const std::vector<std::weak_ptr<DisplayObject>>& extraTargets) {
    // Every distinct target gets one event holding all current touches.
    std::vector<std::shared_ptr<DisplayObject>> targets;
    // All targets are locked before the first handler runs, so one that a handler removes stays
    // alive and still gets its event.
    for (auto& t : current_)
        if (auto target = t.targetRef.lock())
            if (std::find(targets.begin(), targets.end(), target) == targets.end()) targets.push_back(target);
    for (auto& w : extraTargets)
        if (auto target = w.lock())
            if (std::find(targets.begin(), targets.end(), target) == targets.end()) targets.push_back(target);
    for (auto& target : targets) {
        // A fresh event for each target keeps one object's handling from carrying over to the
        // next.
        TouchEvent event(current_, shift_, ctrl_);
        target->dispatchEvent(event);
    }
}

}  // namespace platform
