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
// Play on the splash starts a login chain (guest or social): it settles the player's guest
// and social ids, lets the game server merge the two accounts, creates the player's data
// objects one after the other from their stored copies and the server, makes the profile
// current and ends in level 1 or on the world map. Each request and load of a chain has the
// same time-out; one that does not report in time counts as failed and the chain goes on
// from the stored copies, so a chain always ends.
//
// The level road: a level starts from the map, its entry popup or a login chain
// (createGamePlay) behind a loading screen; once its groups are loaded the board runs
// (gamePlayResReady); when the board ends, its result goes to the server queue and to the
// analytics, the win or lose popup is queued and the map is rebuilt behind a logo screen
// (onGamePlayExit, createGameMap); the win popup's follow-up walks to the next level
// (postWinLevel).
//
// A tap on an open level of the map, while no popup is open, opens that level's entry popup.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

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
struct levelResult;
class MainPanels;
class SideBarControl;
class SoundEntry;
class SplashMenu;
class UserProfile;

class ActionsFlow {
public:
    static ActionsFlow& getInstance();
    static void reset();  // tests
    // Fails with "Singleton class, use getInstance()!" when one exists.
    ActionsFlow();
    ~ActionsFlow();
    ActionsFlow(const ActionsFlow&) = delete;
    ActionsFlow& operator=(const ActionsFlow&) = delete;

    // The social login, or the connection notice when offline (the splash's and the side
    // bar's Connect).
    void onConnectFB();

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

    // A guest asks for a social feature: logs in to the social network; once logged in,
    // back to the splash and the social chain at once. Nothing when logged in already.
    void onGuestConnectFb();

    // Starts level `levelId` (from: "map", "PreviousLevel", "TryAgain"; "" is "map"). Without
    // a loading screen up (not from a login chain) a player with no life left gets the
    // buy-lives popup instead. A level the level file lacks leads back to the map.
    void createGamePlay(int levelId, const std::string& from = "");
    // The win popup's follow-up: walks the marker to the last open level and, with
    // openNextLevel, opens its entry popup, or the unlock popup of the next location.
    void postWinLevel(bool openNextLevel);

    // The flow's digest of the social login data.
    struct FbData {
        std::string uuid, firstName, lastName;
        nlohmann::json frInGame = nlohmann::json::array();     // {uuid, firstName, lastName}
        nlohmann::json frNotInGame = nlohmann::json::array();  // the same, invitable friends with url
        nlohmann::json frUpdate = nlohmann::json::array();     // {id, name}: the friend-list upload
    };
    static FbData getWrapFBLoginData(const nlohmann::json& loginData);
    // The merge body of a guest Play.
    static nlohmann::json mergeConfig(const std::string& sourceUserId);
    // The map page for a number of level records, kept to the pages that exist.
    static int mapPageFor(int levelRecords);

    // The side bar while one exists; a won level closes it through here.
    std::shared_ptr<SideBarControl> _sideBarPanel;

    // What is up now (tests and the screens that follow).
    const std::shared_ptr<BasePreloader>& logoPreloader() const { return _logoPreloader; }
    const std::shared_ptr<SplashMenu>& splashMenu() const { return _splashMenu; }
    const std::shared_ptr<Grid>& gamePlay() const { return _gamePlay; }
    const std::shared_ptr<MainPanels>& mainPanel() const { return _mainPanel; }

private:
    struct PendingStep;

    void logoMobileReady();
    void splashAssetReady(int autoConnect = 0);
    void onFbLogInOutHandler();
    void onTouchLevel(platform::Event& event);
    void onBackKey(platform::BackKeyEvent& event);
    // The login chains of the splash's Play buttons.
    void onPlayGuest();
    void onPlayFb();
    // Flushes both ids' queued requests, then asks the server to merge the accounts;
    // onCompleted learns once whether they were merged.
    void mergeUserData(const std::string& uuidFb, const std::string& uuidGs, const nlohmann::json& data,
                       std::function<void(bool)> onCompleted);
    void onMergeCompleted(bool merged);
    void onSyncProfile(bool success);
    void onSyncProgress(bool success);
    void onSyncProduct(bool success);
    void onSyncPurchase(bool success);
    void onFbConnectSuccess();
    void gamePlayResReady(const std::string& runedFrom);
    void onGamePlayExit(platform::Event& event);
    void sendLevelEnd(const levelResult& result);
    void createGameMap();
    // Loads the map's groups behind the loading screen that is up, then builds the map.
    void loadGameMap();
    // Opens the level entry popup of `level` at once; `from` as the popup's start source.
    void openEnterLevel(int level, const std::string& from = "");
    // At the start of a Play: disposes the current profile, clears the slot and drops the
    // popups queued for that player.
    static void dropPreviousPlayer();
    // Subscribes the splash to the social network's login events (its own listeners only).
    void listenToLogin();

    // "FirstTime" on the application's first start, else "Returning".
    static std::string accessType();
    // Puts a screen on the loading layer and makes it the flow's one loading screen.
    void showPreloader(std::shared_ptr<BasePreloader> screen);
    void removePreloader();
    void removeSplashMenu();
    void removeMainPanels();
    // Removes and disposes everything on the root's UI layer, the map panels among them.
    void clearUiLayer();
    // Fades the music channel down and plays the entry.
    static void switchMusic(const SoundEntry& entry);
    // Logs "Loading assets:" with the groups' keys and loads them with the loading screen's
    // progress; `done` runs once, when the load completes or its time-out passes.
    void loadAssets(const std::vector<ResourceGroup>& groups, std::function<void()> done);
    // A callback that runs `next` once: when it is called, or when the settings' network
    // time-out passes first (logging that the step timed out), which counts as a failure.
    std::function<void(bool)> withTimeOut(const std::string& step, std::function<void(bool)> next);
    std::function<void()> withTimeOut(const std::string& step, std::function<void()> next);

    std::shared_ptr<BasePreloader> _logoPreloader;
    std::shared_ptr<SplashMenu> _splashMenu;
    std::shared_ptr<MainPanels> _mainPanel;
    std::shared_ptr<Grid> _gamePlay;
    platform::ListenerHandle _gamePlayExit;
    pugi::xml_document _levelData;  // a copy of the level element being started
    int _touchLevel = 0;
    int _mapPageIndex = 0;
    int _mapId = 0;
    int _mapScrollToLevel = 1;

    // The chain under way: which Play, the ids it settled, the profile it builds.
    bool _chainFb = false;
    std::string _uuidGs, _uuidFb, _copyFrom;
    FbData _fbData;
    std::shared_ptr<UserProfile> _newProfile;

    platform::ListenerHandle _mapTouchListener;
    platform::ListenerHandle _fbLoggedIn, _fbLoggedOut, _fbLogInFailed, _fbConnectSuccess;
    platform::Runtime::ListenerId _backKeyListener;
    std::vector<std::shared_ptr<PendingStep>> _pendingSteps;
};

}  // namespace tozzle
