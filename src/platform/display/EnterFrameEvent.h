#pragma once
#include "platform/display/Event.h"

namespace platform {

// Sent to every listening object on the stage once a frame, with the frame's elapsed time.
class EnterFrameEvent : public Event {
public:
    explicit EnterFrameEvent(double passedTime) : Event(ENTER_FRAME, false, passedTime), passedTime_(passedTime) {}
    double passedTime() const { return passedTime_; }

private:
    double passedTime_;
};

}  // namespace platform
