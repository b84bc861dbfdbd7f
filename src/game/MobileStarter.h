#pragma once
// Where the application starts on the device: detects the platform, sets up the crash
// reporter and the log, starts the display engine with Main as its root, sizes the logical
// stage from the screen and sets its view mode; then handles activation, deactivation,
// device turns and the display context's creation.
#include <memory>

#include "platform/runtime/Runtime.h"

namespace platform {
class Engine;
class RenderBackend;
}  // namespace platform

namespace tozzle {

class MobileStarter {
public:
    // The frame rate of a software display driver.
    static constexpr double SOFTWARE_FRAME_RATE = 30;
    static constexpr double ROTATION_TWEEN_TIME = 0.2;

    // `backend` draws the frames (none: a display engine that draws nothing).
    explicit MobileStarter(platform::RenderBackend* backend);
    ~MobileStarter();
    MobileStarter(const MobileStarter&) = delete;
    MobileStarter& operator=(const MobileStarter&) = delete;

    // The start-up sequence, as when the entry joins the native stage.
    void start();

    platform::Engine& engine() { return *engine_; }

    // The logical stage for a screen: the longer side becomes the resolution set's width.
    struct StageSize {
        double width, height;
    };
    static StageSize stageSizeFor(double screenWidth, double screenHeight);

private:
    void sizeStage(double screenWidth, double screenHeight);
    void onOrientationChanging(platform::OrientationEvent& event);
    void onOrientationChange();

    platform::RenderBackend* backend_;
    std::unique_ptr<platform::Engine> engine_;
    std::vector<platform::Runtime::ListenerId> listeners_;
};

}  // namespace tozzle
