#include "DesktopDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/display/Engine.h"
#include "platform/display/Stage.h"
#include "platform/display/Touch.h"
#include "platform/render/SdlRenderBackend.h"

namespace platform::app {

namespace {
// Finger ids from SDL are 64-bit; the mouse is touch 0, fingers count from 1.
int touchId(SDL_FingerID finger) { return 1 + static_cast<int>(finger & 0x3fffffff); }
}  // namespace

DesktopDevice::DesktopDevice() = default;

DesktopDevice::~DesktopDevice() {
    engine_.reset();
    backend_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool DesktopDevice::open(int width, int height) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "SDL could not start: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    window_ = SDL_CreateWindow("Tozzlemoor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        std::fprintf(stderr, "The window could not be opened: %s\n", SDL_GetError());
        return false;
    }
    backend_ = SdlRenderBackend::createForWindow(window_);
    if (!backend_) {
        std::fprintf(stderr, "No renderer for the window: %s\n", SDL_GetError());
        return false;
    }
    backend_->makeCurrent();
    int pw = width, ph = height;
    backend_->outputSize(pw, ph);
    engine_ = std::make_unique<Engine>(nullptr, backend_.get(), Rectangle{0, 0, double(pw), double(ph)});
    engine_->start();
    return true;
}

void DesktopDevice::handle(const SDL_Event& e) {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    backend_->outputSize(pw, ph);
    double toNativeX = ww > 0 ? double(pw) / ww : 1, toNativeY = wh > 0 ? double(ph) / wh : 1;
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = true;
                engine_->handleTouch(0, TouchPhase::Began, e.button.x * toNativeX, e.button.y * toNativeY);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                engine_->handleTouch(0, TouchPhase::Ended, e.button.x * toNativeX, e.button.y * toNativeY);
            }
            break;
        case SDL_MOUSEMOTION:
            engine_->handleTouch(0, mouseDown_ ? TouchPhase::Moved : TouchPhase::Hover, e.motion.x * toNativeX,
                                 e.motion.y * toNativeY);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
            engine_->handleTouch(touchId(e.tfinger.fingerId), phase, e.tfinger.x * pw, e.tfinger.y * ph);
            break;
        }
        default: break;
    }
}

void DesktopDevice::frame(double seconds) { engine_->nextFrame(seconds); }

int DesktopDevice::run() {
    std::uint64_t last = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    while (!quit_) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        std::uint64_t now = SDL_GetPerformanceCounter();
        double elapsed = double(now - last) / freq;
        last = now;
        // A long stall (a debugger, a dragged window) must not fast-forward the game.
        frame(std::min(elapsed, 0.25));
        // Keep the engine's frame rate.
        double budget = 1.0 / std::max(1.0, engine_->frameRate());
        double spent = double(SDL_GetPerformanceCounter() - now) / freq;
        if (spent < budget) SDL_Delay(static_cast<std::uint32_t>((budget - spent) * 1000));
    }
    return 0;
}

}  // namespace platform::app
