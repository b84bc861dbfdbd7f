/*
 * Runs the game in an SDL window and feeds it time and input. open() sets up the runtime, window,
 * renderer, sound and game in that order, and run() then alternates between handing the waiting
 * events to handle() and advancing the game by one frame(). The loop ends when quit_ is set or the
 * runtime asks to exit. run() must follow a successful open(), because the loop uses starter_
 * without a check.
 */
#include "DesktopDevice.h"

#include "SocialPictureHost.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "game/Common/Utils/AlignHelper.h"
#include "game/MobileStarter.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/MainQueue.h"
#include "platform/display/Engine.h"
#include "platform/display/Touch.h"
#include "platform/net/HttpLoader.h"
#include "platform/render/SoftwareRenderBackend.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Settings.h"
#include "platform/runtime/Timer.h"
#include "platform/storage/LocalStorage.h"

namespace platform::app {

namespace {
// Finger ids from SDL are 64-bit; the mouse is touch 0, fingers count from 1.
int touchId(SDL_FingerID finger) { return 1 + static_cast<int>(finger & 0x3fffffff); }

// The device's key codes: letters as their capitals, and the four navigation keys.
int keyCode(SDL_Keycode key) {
    // SDL's letter codes are the lower-case characters, so SDLK_c (99) gives 65 + 2 = 67, 'C'.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    switch (key) {
        case SDLK_HOME: return 36;
        case SDLK_END: return 35;
        case SDLK_PAGEUP: return 33;
        case SDLK_PAGEDOWN: return 34;
        // Digits and other ASCII keys keep their value, '1' staying 49. SDL numbers keys without a
        // character, such as F1, far above 127, so they become 0.
        default: return key < 128 ? int(key) : 0;
    }
}
}  // namespace

// Defined here because the header only forward-declares the types its unique_ptr members own.
DesktopDevice::DesktopDevice() = default;

DesktopDevice::~DesktopDevice() {
    // The starter holds a plain pointer to the backend, so it must go first; the backend in turn
    // is released before its window.
    starter_.reset();
    pictures_.reset();
    backend_.reset();
    SoundSystem::getInstance().close();
    // Flushed after the game is gone, so that anything it stores while shutting down is included.
    LocalStorage::instance().flushAll();
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool DesktopDevice::open() {
    // The settings must be loaded before configure() reads them.
    Settings::instance() = Settings::loadDefaultFile();
    auto& runtime = Runtime::instance();
    runtime.configure(Settings::instance());
    runtime.setLaunchesLinks(true);
    Clock::instance().useSystemTime();
    // The stand-in network's people have pictures, served the way the network serves them.
    pictures_ = std::make_unique<SocialPictureHost>();
    // The address is known only after start() has bound a port. A failure here leaves graphHost as
    // loaded and does not stop the game.
    if (pictures_->start()) Settings::instance().social.graphHost = pictures_->baseUrl();
    else std::fprintf(stderr, "The stand-in picture service could not start; avatars stay empty\n");

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "SDL could not start: %s\n", SDL_GetError());
        return false;
    }
    // Otherwise SDL would also report a mouse press as a finger and a finger as a mouse press, and
    // one press would arrive as two touches.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    auto screen = runtime.screenSize();
    // Without flags the user cannot resize the window, so mouse positions can go to the engine
    // unscaled.
    window_ = SDL_CreateWindow("Tozzlemoor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen.width,
                               screen.height, 0);
    if (!window_) {
        std::fprintf(stderr, "The window could not be opened: %s\n", SDL_GetError());
        return false;
    }
    backend_ = SoftwareRenderBackend::createForWindow(window_);
    if (!backend_) {
        std::fprintf(stderr, "No renderer for the window: %s\n", SDL_GetError());
        return false;
    }
    SoundSystem::getInstance().open();  // without a sound device the game plays silently

    starter_ = std::make_unique<tozzle::MobileStarter>(backend_.get());
    // An error escaping start() goes to the guard, so it does not turn the result of open() into
    // false.
    runtime.guard([&] { starter_->start(); });
    return true;
}

void DesktopDevice::turnDevice() {
    auto& runtime = Runtime::instance();
    if (!runtime.rotateDevice()) return;  // refused
    // Read after the turn, to get the new dimensions. The resize comes back as a size-changed
    // event, on which handle() asks for a full redraw.
    auto screen = runtime.screenSize();
    SDL_SetWindowSize(window_, screen.width, screen.height);
}

void DesktopDevice::handle(const SDL_Event& e) {
    auto& engine = starter_->engine();
    auto& runtime = Runtime::instance();
    switch (e.type) {
        // The loop checks the flag at its next turn, so the remaining events and one more frame
        // still run.
        case SDL_QUIT: quit_ = true; break;
        case SDL_WINDOWEVENT:
            // The window's pixels may be gone or out of size: the next frame draws whole.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED)
                engine.redraw();
            // Restoring both redraws and activates. Minimising a focused window can send two of
            // these events, so deactivate() may be called twice in a row.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                runtime.activate();
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                runtime.deactivate();
            break;
        case SDL_KEYDOWN:
            // A held key counts once, so holding Escape is a single back press.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) runtime.backKeyPressed();
            else if (e.key.keysym.sym == SDLK_F2) turnDevice();
            else tozzle::AlignHelper::keyDown(engine.stage(), keyCode(e.key.keysym.sym), e.key.keysym.mod & KMOD_SHIFT,
                                               e.key.keysym.mod & KMOD_CTRL);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = true;
                engine.handleTouch(0, TouchPhase::Began, e.button.x, e.button.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press seen here, so touch 0 never ends without having
            // begun.
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                engine.handleTouch(0, TouchPhase::Ended, e.button.x, e.button.y);
            }
            break;
        case SDL_MOUSEMOTION:
            engine.handleTouch(0, mouseDown_ ? TouchPhase::Moved : TouchPhase::Hover, e.motion.x, e.motion.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto screen = runtime.screenSize();
            // SDL gives finger positions as fractions of the window: x = 0.5 on a screen 768 wide
            // becomes 384.
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
            engine.handleTouch(touchId(e.tfinger.fingerId), phase, e.tfinger.x * screen.width,
                               e.tfinger.y * screen.height);
            break;
        }
        default: break;
    }
}

void DesktopDevice::frame(double seconds) {
    auto& runtime = Runtime::instance();
    // Everything the game runs goes through the runtime's guard, so an escaping error is an
    // uncaught error of the application, as on the device.
    runtime.guard([&] {
        // The clock moves first, so the later steps work with this frame's time. The engine comes
        // last, so changes made by queued calls, timers and network answers can show in the same
        // frame. An error in one step skips the rest of that frame.
        Clock::instance().sync();
        MainQueue::instance().drain();
        Timer::updateAll();
        HttpLoader::shared().poll();
        starter_->engine().nextFrame(seconds);
    });
}

int DesktopDevice::run() {
    std::uint64_t last = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    auto& runtime = Runtime::instance();
    while (!quit_ && !runtime.exitRequested()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) runtime.guard([&] { handle(e); });
        std::uint64_t now = SDL_GetPerformanceCounter();
        // Measured from one frame's start to the next, so the delay below is included.
        double elapsed = double(now - last) / freq;
        last = now;
        // A long stall (a debugger, a dragged window) must not fast-forward the game.
        frame(std::min(elapsed, 0.25));
        // The rate is read anew on each turn, and the floor of 1 avoids dividing by zero. At 60
        // frames a second the budget is 16.7 ms; after 5 ms of work the delay is 11 ms, the
        // fraction being dropped.
        double budget = 1.0 / std::max(1.0, starter_->engine().frameRate());
        double spent = double(SDL_GetPerformanceCounter() - now) / freq;
        if (spent < budget) SDL_Delay(static_cast<std::uint32_t>((budget - spent) * 1000));
    }
    return 0;
}

}  // namespace platform::app
