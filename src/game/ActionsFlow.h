#pragma once
// The scene flow: decides which scene is on screen (splash, world map or level), builds and
// removes each scene's screens on the root's layers, runs the start-up loading steps and
// answers the device's back key and the map's level taps.
//
// Start-up (init, called once by the root): session analytics, the scene number, the
// network monitor, the REST client's defaults, the server configuration fetch, the stored
// minimum version, the social-network interface, the listeners, then the logo group; behind
// the logo loading screen the start-up groups, then the update policy, then the splash.
//
// Every load and the update fetch waits at most the settings' network time-out: a step that
// has not reported by then is taken as finished, the way a failed step is (a file that
// fails does not hold a load up, a failed fetch still shows the splash), so no loading
// screen stays up for ever.
//
// Not here yet: the login chains behind the splash's Play (onPlayGuest, onPlayFb,
// onGuestConnectFb), the road into and out of a level and the map (createGamePlay,
// postWinLevel; it sets the running board that exitGamePlay ends), and the level entry
// popup a map tap opens.
#include <memory>
#include <string>
#include <vector>

#include "game/Common/Resources/ResourceGroup.h"
#include "platform/display/EventDispatcher.h"
#include "platform/runtime/Runtime.h"

namespace platform {
class Event;
class Timer;
}  // namespace platform

namespace tozzle {

class BasePreloader;
class Grid;
class SideBarControl;
class SplashMenu;

class ActionsFlow {
public:
    static ActionsFlow& getInstance();
    static void reset();  // tests
    // Fails with "Singleton class, use getInstance()!" when one exists.
    ActionsFlow();
    ~ActionsFlow();
    ActionsFlow(const ActionsFlow&) = delete;
    ActionsFlow& operator=(const ActionsFlow&) = delete;

    // Start-up; called once by the root once its layers stand.
    void init();

    int touchLevel() const { return _touchLevel; }
    int mapId() const { return _mapId; }
    int mapPageIndex() const { return _mapPageIndex; }

    // One step back: closes the top popup, asks a running level's side bar for its quit
    // confirmation, or leads from the map to the splash (all false); true on the splash.
    bool backTo();
    // Leaves the map for the splash behind a logo loading screen.
    void backToSplash();
    // Ends the running level as quit (the side bar's exit confirmation); nothing when no
    // level runs.
    void exitGamePlay();

    // A failed social login on the splash: only written to the debug console.
    static void onConnectionFailed();

    // The side bar while one exists; a won level closes it through here.
    std::shared_ptr<SideBarControl> _sideBarPanel;

    // What is up now (tests and the screens that follow).
    const std::shared_ptr<BasePreloader>& logoPreloader() const { return _logoPreloader; }
    const std::shared_ptr<SplashMenu>& splashMenu() const { return _splashMenu; }

private:
    struct PendingStep;

    void logoMobileReady();
    void splashAssetReady(int autoConnect = 0);
    void onConnectFB();
    void onFbLogInOutHandler();
    void onTouchLevel(platform::Event& event);
    void onBackKey(platform::BackKeyEvent& event);
    // The login chains of the splash's Play buttons.
    void onPlayGuest();
    void onPlayFb();

    // "FirstTime" on the application's first start, else "Returning".
    static std::string accessType();
    // Puts a screen on the loading layer and makes it the flow's one loading screen.
    void showPreloader(std::shared_ptr<BasePreloader> screen);
    void removePreloader();
    // Logs "Loading assets:" with the groups' keys and loads them with the loading screen's
    // progress; `done` runs once, when the load completes or its time-out passes.
    void loadAssets(const std::vector<ResourceGroup>& groups, std::function<void()> done);
    // A callback that runs `next` once: when it is called, or when the settings' network
    // time-out passes first (logging that the step timed out).
    std::function<void()> withTimeOut(const std::string& step, std::function<void()> next);

    std::shared_ptr<BasePreloader> _logoPreloader;
    std::shared_ptr<SplashMenu> _splashMenu;
    std::shared_ptr<Grid> _gamePlay;
    int _touchLevel = 0;
    int _mapPageIndex = 0;
    int _mapId = 0;

    platform::ListenerHandle _mapTouchListener;
    platform::Runtime::ListenerId _backKeyListener;
    std::vector<std::shared_ptr<PendingStep>> _pendingSteps;
};

}  // namespace tozzle
