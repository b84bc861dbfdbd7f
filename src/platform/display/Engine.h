#pragma once
// The display engine: the stage, the shared clock, touch input and drawing, stepped one
// frame at a time by whoever owns the frame loop (the desktop app, or a test harness).
//
// Like a GPU engine it "creates its context" on its first frame after start: it raises
// CONTEXT_CREATED (with the driver text as data), then constructs the root from the factory
// and puts it on the stage. While stopped it neither advances its clocks nor draws.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/display/EventDispatcher.h"

namespace platform {

class DisplayObject;
class Juggler;
class Painter;
class RenderBackend;
class Stage;
class TouchProcessor;
enum class TouchPhase;

class Engine : public EventDispatcher {
public:
    static constexpr const char* CONTEXT_CREATED = "context3DCreate";
    static constexpr const char* ROOT_CREATED = "rootCreated";
    // The display context was lost and is back: what was drawn into render textures is gone.
    static constexpr const char* CONTEXT_RESTORED = "contextRestored";

    using RootFactory = std::function<std::shared_ptr<DisplayObject>()>;

    // `backend` may be null: the engine then runs its clocks and input but draws nothing.
    Engine(RootFactory rootFactory, RenderBackend* backend, const Rectangle& viewport, std::string driverInfo = "");
    ~Engine() override;
    static Engine* current();

    void start();
    // The device lost the display context and made it again; raises CONTEXT_RESTORED.
    void restoreContext();
    void stop();  // rendering suspended: no frames until start()
    bool isStarted() const { return started_; }

    Stage& stage() { return *stage_; }
    const std::shared_ptr<Stage>& stagePtr() const { return stage_; }
    Juggler& juggler() { return *juggler_; }
    TouchProcessor& touchProcessor() { return *touches_; }
    const std::shared_ptr<DisplayObject>& root() const { return root_; }
    bool contextReady() const { return contextReady_; }
    const std::string& driverInfo() const { return driverInfo_; }

    // The area of the native screen the stage is drawn into, in native pixels.
    const Rectangle& viewport() const { return viewport_; }
    void setViewport(const Rectangle& viewport) { viewport_ = viewport; }

    // The frame rate the frame loop should keep.
    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps) { frameRate_ = fps; }

    // Input in native pixels (mapped to stage coordinates through the viewport).
    void handleTouch(int id, TouchPhase phase, double nativeX, double nativeY);

    // One frame: input, the shared clock, enter-frame, then drawing.
    void nextFrame(double seconds);
    void advanceTime(double seconds);
    void render();
    int lastDrawCalls() const { return lastDrawCalls_; }

private:
    void createContext();

    RootFactory rootFactory_;
    RenderBackend* backend_;
    Rectangle viewport_;
    std::string driverInfo_;
    std::shared_ptr<Stage> stage_;
    std::unique_ptr<Juggler> juggler_;
    std::unique_ptr<TouchProcessor> touches_;
    std::unique_ptr<Painter> painter_;
    std::shared_ptr<DisplayObject> root_;
    double frameRate_ = 60;
    bool started_ = false, contextReady_ = false;
    int lastDrawCalls_ = 0;
};

}  // namespace platform
