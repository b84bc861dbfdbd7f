#pragma once
// The window, the frame loop and the input of the desktop stand-in for a phone.
#include <cstdint>
#include <memory>

struct SDL_Window;
union SDL_Event;

namespace platform {
class Engine;
class SdlRenderBackend;
}  // namespace platform

namespace platform::app {

class DesktopDevice {
public:
    DesktopDevice();
    ~DesktopDevice();

    // Opens the window and its renderer; false (with a message) when that fails.
    bool open(int width = 1024, int height = 768);
    // Runs frames until the window closes; the process exit code.
    int run();

private:
    void handle(const SDL_Event& event);
    void frame(double seconds);

    SDL_Window* window_ = nullptr;
    std::shared_ptr<SdlRenderBackend> backend_;
    std::unique_ptr<Engine> engine_;
    bool quit_ = false;
    bool mouseDown_ = false;
};

}  // namespace platform::app
