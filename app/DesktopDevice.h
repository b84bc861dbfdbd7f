#pragma once
// The desktop stand-in for a phone: the window, the frame loop and the input. Mouse and
// fingers become touches, Escape is the back key, F2 turns the "device" a quarter turn,
// focus and minimising are activation and deactivation.
#include <cstdint>
#include <memory>

struct SDL_Window;
union SDL_Event;

namespace platform {
class SoftwareRenderBackend;
}  // namespace platform

namespace tozzle {
class MobileStarter;
}

namespace platform::app {

class SocialPictureHost;

class DesktopDevice {
public:
    DesktopDevice();
    ~DesktopDevice();

    // Reads the settings, opens the window, its renderer and the sound device and starts the
    // game; false (with a message) when there is no window.
    bool open();
    // Runs frames until the window closes or the game leaves; the process exit code.
    int run();

private:
    void handle(const SDL_Event& event);
    void frame(double seconds);
    void turnDevice();

    SDL_Window* window_ = nullptr;
    std::shared_ptr<SoftwareRenderBackend> backend_;
    std::unique_ptr<SocialPictureHost> pictures_;
    std::unique_ptr<tozzle::MobileStarter> starter_;
    bool quit_ = false;
    bool mouseDown_ = false;
};

}  // namespace platform::app
