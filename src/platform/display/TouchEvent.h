#pragma once
// A bubbling event with the touches of one round of input whose targets lie under the
// receiving object.
#include <optional>
#include <vector>

#include "platform/display/Event.h"
#include "platform/display/Touch.h"

namespace platform {

class TouchEvent : public Event {
public:
    static constexpr const char* TOUCH = "touch";

    TouchEvent(std::vector<Touch> touches, bool shiftKey = false, bool ctrlKey = false)
        : Event(TOUCH, true), touches_(std::move(touches)), shiftKey_(shiftKey), ctrlKey_(ctrlKey) {}

    const std::vector<Touch>& touches() const { return touches_; }
    // The first touch on the target or its descendants, optionally in one phase and of one id.
    const Touch* getTouch(const DisplayObject* target, std::optional<TouchPhase> phase = {}, int id = -1) const;
    std::vector<const Touch*> getTouches(const DisplayObject* target, std::optional<TouchPhase> phase = {}) const;
    bool interactsWith(const DisplayObject* target) const { return getTouch(target) != nullptr; }
    bool shiftKey() const { return shiftKey_; }
    bool ctrlKey() const { return ctrlKey_; }

private:
    std::vector<Touch> touches_;
    bool shiftKey_, ctrlKey_;
};

}  // namespace platform
