#pragma once
// Carries the view mode to a display object: when the object joins the stage, and to every
// object on the stage when the stage's mode changes. The mode is also the event's data.
#include <string>

#include "platform/display/Event.h"

namespace platform {

class ViewModeEvent : public Event {
public:
    static constexpr const char* VIEWMODE_CHANGE = "viewModeChange";
    explicit ViewModeEvent(const std::string& mode) : Event(VIEWMODE_CHANGE, false, mode), viewMode(mode) {}
    const std::string viewMode;
};

// The mode a received view-mode event carries ("" when the event is of another kind).
inline std::string viewModeOf(const Event& e) {
    auto* mode = e.dataAs<std::string>();
    return mode ? *mode : std::string();
}

}  // namespace platform
