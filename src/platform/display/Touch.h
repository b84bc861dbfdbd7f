#pragma once
// One finger (or the mouse) on the stage. Its target is fixed when the touch begins and
// keeps receiving the touch until it ends, wherever the finger goes.
#include <memory>

#include "platform/core/Geometry.h"

namespace platform {

class DisplayObject;

enum class TouchPhase {
    Hover,       // the mouse moves with no button down
    Began,       // finger down
    Moved,       // finger moved
    Stationary,  // finger down and still while another touch changed
    Ended,       // finger up
};

struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Hover;
    double globalX = 0, globalY = 0;
    double previousGlobalX = 0, previousGlobalY = 0;
    int tapCount = 0;
    double timestamp = 0;  // seconds of engine time
    std::weak_ptr<DisplayObject> targetRef;

    DisplayObject* target() const { return targetRef.lock().get(); }
    Point getLocation(const DisplayObject* space) const;
    Point getPreviousLocation(const DisplayObject* space) const;
    Point getMovement(const DisplayObject* space) const;
    // Whether the target is the given object or one of its descendants.
    bool isTouching(const DisplayObject* object) const;
};

}  // namespace platform
