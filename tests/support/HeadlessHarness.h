#pragma once
// A display engine with no window: renders into memory, steps frames with a fixed elapsed
// time, takes touches in stage coordinates and screenshots.
#include <memory>
#include <string>

#include "platform/core/Bitmap.h"
#include "platform/display/Engine.h"

namespace platform {
class SoftwareRenderBackend;
}

namespace platform::test {

class HeadlessHarness {
public:
    // A stage of width x height stage units drawn into a surface of the same size.
    explicit HeadlessHarness(int width = 1024, int height = 768, Engine::RootFactory root = {},
                             std::string driverInfo = "headless");
    ~HeadlessHarness();

    Engine& engine() { return *engine_; }
    Stage& stage();
    Juggler& juggler();
    SoftwareRenderBackend& backend() { return *backend_; }

    // Steps whole frames: input, clocks, enter-frame and drawing.
    void step(int frames = 1, double seconds = 1.0 / 60);
    // Advances clocks and input without drawing.
    void advance(double seconds);

    // Input in stage coordinates, processed on the next step.
    void touch(int id, TouchPhase phase, double x, double y);
    // Began and ended at one point, each followed by a frame.
    void tap(double x, double y, int id = 0);

    // What the last frame drew.
    Bitmap screenshot();
    bool savePng(const std::string& path);
    // RGBA of one pixel of the last frame, as 0xRRGGBBAA.
    std::uint32_t pixel(int x, int y);

private:
    std::shared_ptr<SoftwareRenderBackend> backend_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace platform::test
