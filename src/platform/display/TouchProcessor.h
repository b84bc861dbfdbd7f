#pragma once
// Turns raw pointer input (already in stage coordinates) into touches and dispatches
// TouchEvents: each queued input is one round in which the changed touch takes its new
// phase, the other fingers down are stationary, and every target gets one event.
#include <deque>
#include <memory>
#include <vector>

#include "platform/display/Touch.h"

namespace platform {

class Stage;

class TouchProcessor {
public:
    explicit TouchProcessor(Stage& stage) : stage_(stage) {}

    // Raw input; the mouse is touch id 0, fingers get their own ids.
    void enqueue(int id, TouchPhase phase, double globalX, double globalY);
    void setModifiers(bool shift, bool ctrl) { shift_ = shift; ctrl_ = ctrl; }
    // Processes the queued input.
    void advanceTime(double seconds);
    // Ends every touch that is down (the application lost focus).
    void cancelTouches();
    int numCurrentTouches() const { return static_cast<int>(current_.size()); }

    static constexpr double MULTITAP_TIME = 0.3;
    static constexpr double MULTITAP_DISTANCE = 25;

private:
    struct Input {
        int id;
        TouchPhase phase;
        double x, y;
    };
    void processQueue();  // every queued input, in order
    void process(const Input& input);
    void dispatch(const std::vector<std::weak_ptr<class DisplayObject>>& extraTargets);

    Stage& stage_;
    std::deque<Input> queue_;
    std::vector<Touch> current_;
    std::vector<Touch> lastTaps_;
    std::weak_ptr<DisplayObject> hoverTarget_;
    double elapsed_ = 0;
    bool shift_ = false, ctrl_ = false;
};

}  // namespace platform
