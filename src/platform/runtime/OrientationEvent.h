#pragma once
// A device turn. Before the turn ("orientationChanging") a listener may refuse it with
// preventDefault(); after it ("orientationChange") the screen already has its new size.
#include "platform/runtime/Orientation.h"

namespace platform {

class OrientationEvent {
public:
    OrientationEvent(Orientation before, Orientation after) : before_(before), after_(after) {}

    Orientation beforeOrientation() const { return before_; }
    Orientation afterOrientation() const { return after_; }
    void preventDefault() { prevented_ = true; }
    bool isDefaultPrevented() const { return prevented_; }

private:
    Orientation before_;
    Orientation after_;
    bool prevented_ = false;
};

}  // namespace platform
