#pragma once
// The application runtime as the game sees it: activation, the back key, device turns,
// uncaught errors, the application descriptor, device texts, leaving the application,
// external links, a debug console and the ambient audio mode.
//
// The desktop app reports what happens to the window (focus, Escape, the turn key) through
// the "reported by the app" calls; the game listens through the on...() registrations.
// Everything runs on the game thread.
#include "platform/runtime/BackKeyEvent.h"
#include "platform/runtime/DeviceProfile.h"
#include "platform/runtime/RuntimeListeners.h"
#include "platform/runtime/Orientation.h"
#include "platform/runtime/OrientationEvent.h"
#include "platform/runtime/ScreenSize.h"
#include "platform/runtime/UncaughtErrorEvent.h"

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class Settings;

class Runtime {
public:
    struct ListenerId {
        std::uint64_t value = 0;
        bool valid() const { return value != 0; }
    };

    static Runtime& instance();
    static void reset();                                         // back to a fresh state, in place (tests)

    // The application descriptor, fixed by the build.
    static std::string applicationId();                          // "com.tozzlemoor.game"
    static std::string applicationVersion();                     // "a.b.c"

    // Device: the profile the settings name, and the screen (the settings' window size, or
    // the profile's screen where that is 0).
    void configure(const Settings& settings);
    void configure(const DeviceProfile& profile, ScreenSize screen);
    const DeviceProfile& deviceProfile() const { return profile_; }
    ScreenSize screenSize() const { return screen_; }

    // Activation. Reported by the app on focus and minimise; listeners hear changes only.
    ListenerId onActivate(std::function<void()> fn, int priority = 0);
    ListenerId onDeactivate(std::function<void()> fn, int priority = 0);
    void activate();
    void deactivate();
    bool isActive() const { return active_; }

    // Back key. Returns true when nobody prevented the default, which leaves the application.
    ListenerId onBackKey(std::function<void(BackKeyEvent&)> fn, int priority = 0);
    bool backKeyPressed();

    // Device turns. "Changing" comes first and may be refused; then the orientation and, for
    // a quarter turn, the screen's sides change; then "change". Returns false when refused
    // or when the device already is in that orientation.
    ListenerId onOrientationChanging(std::function<void(OrientationEvent&)> fn, int priority = 0);
    ListenerId onOrientationChange(std::function<void(const OrientationEvent&)> fn, int priority = 0);
    bool rotateDevice();                                          // a quarter turn (the desktop's turn key)
    bool turnDevice(Orientation to);
    Orientation orientation() const { return orientation_; }

    // Uncaught errors. guard() runs a handler; an exception escaping it becomes an
    // uncaught-error event (logged when nobody listens). Returns false when it threw.
    ListenerId onUncaughtError(std::function<void(const UncaughtErrorEvent&)> fn, int priority = 0);
    bool guard(const std::function<void()>& handler);
    void reportUncaughtError(const std::string& message);
    void reportUncaughtError(const UncaughtErrorEvent& event);

    bool removeListener(ListenerId id);

    // Leaving the application: the frame loop reads the flag and ends.
    void exit() { exitRequested_ = true; }
    bool exitRequested() const { return exitRequested_; }

    // External links are recorded and logged. When launching is on (the desktop app turns
    // it on), http and https links are handed to xdg-open, without a shell.
    void openLink(const std::string& url);
    const std::vector<std::string>& openedLinks() const { return openedLinks_; }
    void setLaunchesLinks(bool on) { launchesLinks_ = on; }
    static bool isLaunchableUrl(const std::string& url);

    // Debug console.
    void trace(const std::string& text);

    // Ambient audio: the game's sound mixes with other apps' and honours the mute switch.
    void setAmbientAudio(bool on) { ambientAudio_ = on; }
    bool ambientAudio() const { return ambientAudio_; }

    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    Runtime(Runtime&&) = default;
    Runtime& operator=(Runtime&&) = default;

private:
    ListenerId nextId() { return ListenerId{++lastId_}; }
    void launch(const std::string& url);
    void reapLaunchers();

    DeviceProfile profile_;  // a copy: callers may pass a profile of their own
    ScreenSize screen_;
    Orientation orientation_ = Orientation::Default;
    bool active_ = true;
    bool exitRequested_ = false;
    bool launchesLinks_ = false;
    bool ambientAudio_ = false;
    std::uint64_t lastId_ = 0;
    std::vector<std::string> openedLinks_;
    std::vector<pid_t> launchers_;

    RuntimeListeners<> activate_;
    RuntimeListeners<> deactivate_;
    RuntimeListeners<BackKeyEvent&> backKey_;
    RuntimeListeners<OrientationEvent&> orientationChanging_;
    RuntimeListeners<const OrientationEvent&> orientationChange_;
    RuntimeListeners<const UncaughtErrorEvent&> uncaughtError_;
};

}  // namespace platform
