/*
 * Keeps the application's run state in one shared instance and passes events on to its listener
 * lists. Reports of focus, the back key and turns go through the list for that event, with the
 * state changed at a fixed point before or after the dispatch, while guard() turns an exception
 * from a handler into an uncaught-error event. Listener ids come from one counter shared by the
 * lists, so removeListener() needs only the id. Links take a path of their own: openLink() records
 * them, and launch() starts a child process whose pid is kept until reapLaunchers() collects it.
 */
#include "platform/runtime/Runtime.h"

#include "platform/core/PlatformLog.h"
#include "platform/runtime/Settings.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <exception>

#ifndef TOZZLE_APP_ID
#error "the build defines TOZZLE_APP_ID"
#endif
#ifndef TOZZLE_APP_VERSION
#error "the build defines TOZZLE_APP_VERSION"
#endif

// POSIX leaves this declaration to the program; launch() passes it on so that xdg-open inherits
// the environment.
extern char** environ;

namespace platform {

Runtime& Runtime::instance() {
    static Runtime runtime;
    return runtime;
}

// In place, so that references to the instance stay valid.
void Runtime::reset() {
    // The assignment drops the pid list, so launchers that have ended are collected first. It also
    // puts the id counter back to 0: the next registration gets id 1 again, so a ListenerId from
    // before a reset must not be used after it.
    Runtime& current = instance();
    current.reapLaunchers();
    current = Runtime();
}

// screen_ reads profile_, which works because the class declares profile_ first.
Runtime::Runtime() : profile_(DeviceProfile::all().front()), screen_(profile_.screen) {}

Runtime::~Runtime() { reapLaunchers(); }

std::string Runtime::applicationId() { return TOZZLE_APP_ID; }
std::string Runtime::applicationVersion() { return TOZZLE_APP_VERSION; }

// --- device -----------------------------------------------------------------------------

void Runtime::configure(const Settings& settings) {
    const DeviceProfile& profile = DeviceProfile::byName(settings.device.profile);
    ScreenSize screen = profile.screen;
    // The sides are overridden separately: a 1024x768 profile with window width 800 and height 0
    // gives 800x768. A negative size counts as 0.
    if (settings.window.width > 0) screen.width = settings.window.width;
    if (settings.window.height > 0) screen.height = settings.window.height;
    configure(profile, screen);
}

void Runtime::configure(const DeviceProfile& profile, ScreenSize screen) {
    profile_ = profile;
    screen_ = screen;
    // No turn event is sent; later turns swap the sides starting from this screen.
    orientation_ = Orientation::Default;
}

// --- activation -------------------------------------------------------------------------

Runtime::ListenerId Runtime::onActivate(std::function<void()> fn, int priority) {
    ListenerId id = nextId();
    activate_.add(id.value, std::move(fn), priority);
    return id;
}

Runtime::ListenerId Runtime::onDeactivate(std::function<void()> fn, int priority) {
    ListenerId id = nextId();
    deactivate_.add(id.value, std::move(fn), priority);
    return id;
}

void Runtime::activate() {
    if (active_) return;
    // Set before the dispatch, so listeners already see isActive() as true and a nested activate()
    // returns at once. The flag starts out true, so activate() stays silent until a deactivate()
    // has come first.
    active_ = true;
    activate_.dispatch();
}

void Runtime::deactivate() {
    if (!active_) return;
    active_ = false;
    deactivate_.dispatch();
}

// --- back key ---------------------------------------------------------------------------

Runtime::ListenerId Runtime::onBackKey(std::function<void(BackKeyEvent&)> fn, int priority) {
    ListenerId id = nextId();
    backKey_.add(id.value, std::move(fn), priority);
    return id;
}

bool Runtime::backKeyPressed() {
    BackKeyEvent event;
    // A listener that prevents the default does not stop the others; the verdict is read after the
    // last one.
    backKey_.dispatch(event);
    if (event.isDefaultPrevented()) return false;
    exit();
    return true;
}

// --- orientation ------------------------------------------------------------------------

Runtime::ListenerId Runtime::onOrientationChanging(std::function<void(OrientationEvent&)> fn, int priority) {
    ListenerId id = nextId();
    orientationChanging_.add(id.value, std::move(fn), priority);
    return id;
}

Runtime::ListenerId Runtime::onOrientationChange(std::function<void(const OrientationEvent&)> fn, int priority) {
    ListenerId id = nextId();
    orientationChange_.add(id.value, std::move(fn), priority);
    return id;
}

bool Runtime::rotateDevice() { return turnDevice(nextQuarterTurn(orientation_)); }

bool Runtime::turnDevice(Orientation to) {
    if (to == orientation_ || to == Orientation::Unknown) return false;
    const Orientation from = orientation_;
    OrientationEvent changing(from, to);
    // Listeners still see the old orientation and screen here, and a refusal or an exception
    // leaves both untouched.
    orientationChanging_.dispatch(changing);
    if (changing.isDefaultPrevented()) return false;

    // A quarter turn makes 640x960 into 960x640; a half turn keeps the sides. Screen and
    // orientation are both updated before the second dispatch, so its listeners see one consistent
    // state.
    if (isSideways(from) != isSideways(to)) screen_ = screen_.swapped();
    orientation_ = to;
    const OrientationEvent changed(from, to);
    orientationChange_.dispatch(changed);
    return true;
}

// --- uncaught errors --------------------------------------------------------------------

Runtime::ListenerId Runtime::onUncaughtError(std::function<void(const UncaughtErrorEvent&)> fn, int priority) {
    ListenerId id = nextId();
    uncaughtError_.add(id.value, std::move(fn), priority);
    return id;
}

bool Runtime::guard(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const RuntimeError& e) {
        // Clauses are tried in order, so RuntimeError comes before the general one to keep its
        // error id.
        reportUncaughtError(UncaughtErrorEvent(e.what(), UncaughtErrorEvent::Kind::Error, e.errorId()));
    } catch (const std::exception& e) {
        reportUncaughtError(UncaughtErrorEvent(e.what(), UncaughtErrorEvent::Kind::Error));
    } catch (const std::string& value) {
        reportUncaughtError(UncaughtErrorEvent(value, UncaughtErrorEvent::Kind::Value));
    } catch (...) {
        reportUncaughtError(UncaughtErrorEvent("unknown exception", UncaughtErrorEvent::Kind::Value));
    }
    return false;
}

void Runtime::reportUncaughtError(const std::string& message) { reportUncaughtError(UncaughtErrorEvent(message)); }

void Runtime::reportUncaughtError(const UncaughtErrorEvent& event) {
    if (uncaughtError_.empty()) {
        PlatformLog::error("Uncaught error: " + event.message());
        return;
    }
    // An error thrown by an error listener is logged and not reported again.
    try {
        // A throwing listener also ends this dispatch: the listeners after it do not hear the
        // event.
        uncaughtError_.dispatch(event);
    } catch (const std::exception& e) {
        PlatformLog::error(std::string("Uncaught error in an uncaught-error listener: ") + e.what());
    } catch (...) {
        PlatformLog::error("Uncaught error in an uncaught-error listener");
    }
}

bool Runtime::removeListener(ListenerId id) {
    if (!id.valid()) return false;
    return activate_.remove(id.value) || deactivate_.remove(id.value) || backKey_.remove(id.value) ||
           orientationChanging_.remove(id.value) || orientationChange_.remove(id.value) ||
           uncaughtError_.remove(id.value);
}

// --- external links ---------------------------------------------------------------------

bool Runtime::isLaunchableUrl(const std::string& url) {
    // Folds only ASCII capitals of the URL, so prefixes must be given in lower case.
    auto startsWithNoCase = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i]) return false;
        }
        return true;
    };
    std::size_t schemeLength = 0;
    if (startsWithNoCase("https://"))
        schemeLength = 8;
    else if (startsWithNoCase("http://"))
        schemeLength = 7;
    else
        return false;
    // A bare scheme is refused; a length of exactly 2048 still passes.
    if (url.size() == schemeLength || url.size() > 2048) return false;
    // No blanks or control characters: the whole text must be one URL.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    // Bytes from 0x80 up get here because the loop reads unsigned char; as signed values they
    // would be negative and count as control characters.
    return true;
}

void Runtime::openLink(const std::string& url) {
    // Recorded in full before any check, so openedLinks() also holds links that are not launched.
    openedLinks_.push_back(url);
    // Only the address before any query: queries can carry tokens.
    PlatformLog::info("Open link: " + url.substr(0, url.find_first_of("?#")));
    if (!launchesLinks_) return;
    if (!isLaunchableUrl(url)) {
        PlatformLog::info("Link not opened on the desktop: only http and https links are");
        return;
    }
    launch(url);
}

void Runtime::launch(const std::string& url) {
    // Collecting here keeps ended children from piling up as zombies while links are opened.
    reapLaunchers();
    // argv is passed as is: no shell ever sees the URL.
    std::string program = "xdg-open";
    std::string argument = url;
    // posix_spawnp wants mutable, null-terminated argv, hence the two local strings.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        PlatformLog::warning("Could not start xdg-open for a link");
        return;
    }
    launchers_.push_back(pid);
}

void Runtime::reapLaunchers() {
    // With WNOHANG, waitpid gives 0 only for a child still running. Ended children, and pids it
    // reports an error for, are dropped from the list.
    std::vector<pid_t> running;
    for (pid_t pid : launchers_)
        if (waitpid(pid, nullptr, WNOHANG) == 0) running.push_back(pid);
    launchers_.swap(running);
}

// --- console ----------------------------------------------------------------------------

void Runtime::trace(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    PlatformLog::debug(text);
}

}  // namespace platform
