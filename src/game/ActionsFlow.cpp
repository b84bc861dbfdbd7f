/*
 * Drives the game from start to splash screen, through a login chain to the map, into a level and
 * back, each asynchronous step naming the next. Waits go through withTimeOut, which continues
 * once, on the step's report or on its timer, so a silent service delays the flow without stopping
 * it. The guest and social logins choose the player ids, meet in onMergeCompleted, and fill
 * _newProfile, which becomes the current profile only after the purchase sync. _logoPreloader
 * holds the loading screen and also tells createGamePlay that a login chain is starting the level.
 */
#include "game/ActionsFlow.h"

#include <any>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Popups/ConnectFailedNotification.h"
#include "game/Common/Popups/ForceUpdateNotification.h"
#include "game/Common/Popups/PopBuyBars.h"
#include "game/Common/Popups/PopBuyLives.h"
#include "game/Common/Popups/PopBuyCoins.h"
#include "game/Common/Popups/PopUnlockLocation.h"
#include "game/Common/Popups/PopupsManager.h"
#include "game/Common/Popups/info/UnlockLocationData.h"
#include "game/Common/Preloader/GameplayPreloader.h"
#include "game/Common/Popups/level/LevelPopBase.h"
#include "game/Common/Popups/level/PopEnterLevel.h"
#include "game/Common/Popups/level/PopLoseLevel.h"
#include "game/Common/Popups/level/PopWinLevel.h"
#include "game/Common/Preloader/LogoPreloader.h"
#include "game/Common/Preloader/SyncFbPreloader.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/Common/Utils/Singleton.h"
#include "game/Common/analytics/KontagentEventConstants.h"
#include "game/Common/Utils/MathUtils.h"
#include "game/Common/analytics/TozzleAnalytics.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/levelResult.h"
#include "game/Main.h"
#include "game/Map/MapManager.h"
#include "game/Map/MapPage.h"
#include "game/Services/AdxAdvertising.h"
#include "game/Services/BatchRequestService.h"
#include "game/Services/ChartboostService.h"
#include "game/Services/ConfigService.h"
#include "game/Services/DataService.h"
#include "game/Services/FacebookService.h"
#include "game/Services/HighScoreService.h"
#include "game/Services/NetMonitorService.h"
#include "game/Services/NotificationService.h"
#include "game/Services/PictureService.h"
#include "game/Services/ProductService.h"
#include "game/Services/ServerService.h"
#include "game/Services/SoundService.h"
#include "game/Services/UpdateService.h"
#include "game/Services/facebook/FacebookEvent.h"
#include "game/Services/kontagent/KontagentService.h"
#include "game/Services/purchase/ShopPopups.h"
#include "game/Ui/map/MainPanels.h"
#include "game/Ui/map/SideBarControl.h"
#include "game/Ui/map/SplashMenu.h"
#include "game/com/Log.h"
#include "game/profiles/InGameFriends.h"
#include "game/profiles/JsonValues.h"
#include "game/profiles/LevelProgress.h"
#include "game/profiles/NotInGameFriends.h"
#include "game/profiles/UserInbox.h"
#include "game/profiles/UserProducts.h"
#include "game/profiles/UserProfile.h"
#include "game/profiles/UserProgress.h"
#include "platform/display/Engine.h"
#include "platform/display/Juggler.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Settings.h"
#include "platform/runtime/Timer.h"

namespace tozzle {

// A step the flow waits for: what comes next, and the timer that runs it when the step
// does not report in time.
struct ActionsFlow::PendingStep {
    std::function<void(bool)> next;
    std::unique_ptr<platform::Timer> timer;
    // Set before next runs, so a second report, or a timer firing late, finds the step finished
    // and does nothing.
    bool done = false;
};

ActionsFlow::ActionsFlow() { Singleton<ActionsFlow>::claim(); }

ActionsFlow::~ActionsFlow() {
    // These listeners capture this, so they must go before the object does. The back key handle
    // exists only after init has run, hence its check.
    _mapTouchListener.remove();
    for (auto* handle : {&_fbLoggedIn, &_fbLoggedOut, &_fbLogInFailed, &_fbConnectSuccess}) handle->remove();
    if (_backKeyListener.valid()) platform::Runtime::instance().removeListener(_backKeyListener);
}

ActionsFlow& ActionsFlow::getInstance() { return Singleton<ActionsFlow>::instance(); }

void ActionsFlow::reset() { Singleton<ActionsFlow>::reset(); }

std::string ActionsFlow::accessType() {
    return DataService::getInstance().openAppCount() == 1 ? KontagentEventConstants::ACCESS_TYPE_FIRST_TIME
                                                          : KontagentEventConstants::ACCESS_TYPE_RETURNING;
}

void ActionsFlow::init() {
    Log::info(Log::PERFORMANCE, "App Init");
    TozzleAnalytics::Instance().init();
    AppConfig::setCurrentPlace(0);
    NetMonitorService::getInstance().init();

    auto& server = ServerService::getInstance();
    // These defaults hold until a login chain sets its own user id and token: requests sent before
    // that go out as "guest" with no token.
    server.setAccessTockenDef("");
    server.setPasswordDef(AppConfig::restPassword());
    server.setServerUrl(AppConfig::restHost() + AppConfig::restVersion());
    server.setUserIdDef("guest");

    // Whoever becomes the current player: the last one's leaderboards go, and this device
    // registers for push messages under the new one.
    DataService::getInstance().setProfileHooks({[] { HighScoreService::getInstance().clear(); },
                                                [] { NotificationService::getInstance().registerDeviceToken(); }});

    ConfigService::getInstance().sync();
    UpdateService::getInstance().init();
    FacebookService::getInstance().initApi();
    // A short balance opens its currency's shop at once, above whatever is open.
    ShopPopups::install({[] { PopupsManager::createPopup<PopBuyCoins>({}, 0, true); },
                         [] { PopupsManager::createPopup<PopBuyBars>({}, 0, true); },
                         [] { PopupsManager::createPopup<PopBuyLives>({}, 0, true); }});

    _mapTouchListener =
        MapManager::getInstance()->addEventListener(MapManager::TOUCH_ON_LEVEL, [this](platform::Event& e) { onTouchLevel(e); });

    ResourceManager::Instance().LoadResource({ResourceGroup::LOGO},
                                             withTimeOut("Logo group", [this] { logoMobileReady(); }));

    _backKeyListener = platform::Runtime::instance().onBackKey([this](platform::BackKeyEvent& e) { onBackKey(e); });

    KontagentService::sendEvent2(KontagentEventConstants::EVT_NAME_FLASH_LOAD_START, {{"st1", accessType()}});
}

void ActionsFlow::logoMobileReady() {
    Log::info(Log::PERFORMANCE, "Logo Mobile Ready");
    showPreloader(std::make_shared<LogoPreloader>());
    // The update policy is asked only after the assets are in, and the splash waits for its answer
    // or its time-out, because splashAssetReady reads forceUpdate to decide on the notice.
    loadAssets({ResourceGroup::COMMON, ResourceGroup::XMLS, ResourceGroup::SPLASH, ResourceGroup::POPUPS,
                ResourceGroup::FONT, ResourceGroup::SOUND, ResourceGroup::LOCALES},
               [this] { UpdateService::getInstance().sync(withTimeOut("Update policy", [this] { splashAssetReady(); })); });
}

// Reached at start, on the way back from the map, and after a guest has connected to the social
// network. The last case passes 2, which starts the social chain at once under the loading screen;
// other values take that screen away. Since it runs many times, it first clears the panels, side
// bar and menu that an earlier run or the map left.
void ActionsFlow::splashAssetReady(int autoConnect) {
    Log::info(Log::PERFORMANCE, "Assets was loaded, splash appears");
    removeMainPanels();
    if (_sideBarPanel) {
        _sideBarPanel->removeFromParent(true);
        _sideBarPanel.reset();
    }
    removeSplashMenu();
    switchMusic(SoundService::SND_MAP);

    NotificationService::getInstance().init();
    // The flow sets place 0 for start and splash, 1 for the map and 2 for a running board.
    AppConfig::setCurrentPlace(0);

    IFacebook& fb = *FacebookService::getInstance().fbApi();
    _splashMenu = std::make_shared<SplashMenu>();
    _splashMenu->onConnect = [this] { onConnectFB(); };
    _splashMenu->onPlay = [this] { onPlayFb(); };
    _splashMenu->onPlayGuest = [this] { onPlayGuest(); };
    _splashMenu->setIsConnected(fb.isLoggedIn());

    listenToLogin();

    _sideBarPanel = std::make_shared<SideBarControl>();
    _sideBarPanel->updateLabelIcon();
    auto root = Main::getInstance();
    root->splashLayer()->addChild(_splashMenu);
    root->splashLayer()->addChild(_sideBarPanel);

    KontagentService::sendEvent2(KontagentEventConstants::EVT_NAME_FLASH_LOAD_END, {{"st1", accessType()}});

    if (autoConnect == 2) onPlayFb();  // the loading screen stays up for the social chain
    else removePreloader();

    if (UpdateService::getInstance().forceUpdate()) {
        // No close: the notice stays above everything until the application is left.
        root->addChild(std::make_shared<ForceUpdateNotification>([] {
            auto& runtime = platform::Runtime::instance();
            runtime.openLink(AppConfig::STORE_URL());
            runtime.exit();
        }));
    }
}

void ActionsFlow::listenToLogin() {
    // Only the flow's own listeners are replaced; other subscribers keep theirs.
    IFacebook& fb = *FacebookService::getInstance().fbApi();
    // Removing the old handles first matters because the splash comes back: without it, one login
    // after a second visit would run the handler twice.
    for (auto* handle : {&_fbLoggedIn, &_fbLoggedOut, &_fbLogInFailed}) handle->remove();
    _fbLoggedIn = fb.addEventListener(FacebookEvent::LOGGED_IN_EVENT, [this](platform::Event&) { onFbLogInOutHandler(); });
    _fbLoggedOut = fb.addEventListener(FacebookEvent::LOGGED_OUT_EVENT, [this](platform::Event&) { onFbLogInOutHandler(); });
    _fbLogInFailed = fb.addEventListener(FacebookEvent::LOG_IN_FAILED_EVENT, [](platform::Event&) { onConnectionFailed(); });
}

void ActionsFlow::onConnectFB() {
    if (NetMonitorService::getInstance().isOnline()) FacebookService::getInstance().fbApi()->init();
    else ConnectFailedNotification::show();
}

void ActionsFlow::onFbLogInOutHandler() {
    if (_splashMenu) _splashMenu->setIsConnected(FacebookService::getInstance().fbApi()->isLoggedIn());
}

void ActionsFlow::onConnectionFailed() { platform::Runtime::instance().trace("Social network login failed"); }

void ActionsFlow::onTouchLevel(platform::Event& event) {
    // A tap while anything is open on the popup layer is dropped.
    if (PopupsManager::openPopupCount() != 0) return;
    const int* level = event.dataAs<int>();
    if (!level) return;
    // Remembered here, but createGamePlay sets it again from the level that really starts, so the
    // popup may lead to a different one.
    _touchLevel = *level;
    openEnterLevel(*level);
}

// The key's default action goes ahead in one case only: nothing covers the stage, the stage takes
// touches, and backTo finds nothing left to go back from. In the other cases the event is
// prevented, whether or not backTo acted.
void ActionsFlow::onBackKey(platform::BackKeyEvent& event) {
    platform::Stage* stage = Main::getInstance()->stage();
    const bool takesTouches = !stage || stage->touchable();
    // A screen on its way out (the map's, removed half a second late) still covers the stage.
    const bool covered = Main::getInstance()->preloaderLayer()->numChildren() > 0;
    if (!covered && takesTouches) {
        if (!backTo()) event.preventDefault();
    } else {
        event.preventDefault();
    }
}

// Undoes one layer for each key press, topmost first: a popup, then the board by way of its exit
// question, then the map. With a popup open over a board, the first press closes the popup and the
// second asks about leaving. True means the bare splash is showing and the key was not used.
bool ActionsFlow::backTo() {
    if (PopupsManager::openPopupCount() > 0) {
        PopupsManager::killTopPopup();
        return false;
    }
    if (_gamePlay) {
        if (_sideBarPanel) _sideBarPanel->openExitConfirmation();
        return false;
    }
    if (!_splashMenu) {
        backToSplash();
        return false;
    }
    return true;
}

void ActionsFlow::backToSplash() {
    // The screen goes up before the map is torn down, to cover it, and before loadAssets, which
    // reports progress to the screen that is current when it is called.
    showPreloader(std::make_shared<LogoPreloader>());
    MapManager::getInstance()->disposeCurrentPage();
    clearUiLayer();
    PictureService::getInstance().disposeTexture();
    loadAssets({ResourceGroup::SPLASH, ResourceGroup::POPUPS}, [this] { splashAssetReady(); });
    switchMusic(SoundService::SND_TRANSITION);
}

void ActionsFlow::exitGamePlay() {
    // The same text, as a result's status, is what endStatusValue turns into "-1" for a quit.
    if (_gamePlay) _gamePlay->onExit("exit_button");
}

// ---------------------------------------------------------------------------------------
// Login chains
// ---------------------------------------------------------------------------------------

namespace {

// A leading minus marks a guest: "-17" is one, "17" is a social player, and an empty id is neither
// a guest nor an error here.
bool isGuestId(const std::string& id) { return !id.empty() && id.front() == '-'; }

const char* flagText(bool flag) { return flag ? "true" : "false"; }

std::string textOf(const nlohmann::json& object, const char* key) { return JsonValues::text(object, key).value_or(""); }

// The `data` list of a member of the login data ("friends", "invitable_friends"), or none.
const nlohmann::json* loginList(const nlohmann::json& loginData, const char* member) {
    const nlohmann::json* list = JsonValues::member(loginData, member);
    const nlohmann::json* data = list ? JsonValues::member(*list, "data") : nullptr;
    return data && data->is_array() ? data : nullptr;
}

}  // namespace

// Sorts the login data into the player's id and names and three friend lists. Friends with the
// installed flag go to frInGame and, in the short form sent to the server, to frUpdate; the rest
// join the invitable ones in frNotInGame. A missing list adds nothing and a missing text becomes
// "", so an empty object gives an empty result rather than a failure.
ActionsFlow::FbData ActionsFlow::getWrapFBLoginData(const nlohmann::json& loginData) {
    FbData fb;
    fb.uuid = textOf(loginData, "id");
    fb.firstName = textOf(loginData, "first_name");
    fb.lastName = textOf(loginData, "last_name");
    if (const nlohmann::json* friends = loginList(loginData, "friends")) {
        for (const auto& entry : *friends) {
            nlohmann::json person{{"uuid", textOf(entry, "id")},
                                  {"firstName", textOf(entry, "first_name")},
                                  {"lastName", textOf(entry, "last_name")}};
            const nlohmann::json* installed = JsonValues::member(entry, "installed");
            if (installed && JsonValues::flag(*installed)) {
                // Must come before the next line, which moves person away; in the other order the
                // id and name would be read from an emptied object.
                fb.frUpdate.push_back({{"id", person["uuid"]}, {"name", person["firstName"]}});
                fb.frInGame.push_back(std::move(person));
            } else {
                fb.frNotInGame.push_back(std::move(person));
            }
        }
    }
    if (const nlohmann::json* invitable = loginList(loginData, "invitable_friends")) {
        for (const auto& entry : *invitable) {
            const nlohmann::json* picture = JsonValues::member(entry, "picture");
            const nlohmann::json* data = picture ? JsonValues::member(*picture, "data") : nullptr;
            // An invitable friend has a single name, which goes whole into firstName. The url is
            // present only in these entries, so readers of frNotInGame meet both shapes.
            fb.frNotInGame.push_back({{"uuid", textOf(entry, "id")},
                                      {"firstName", textOf(entry, "name")},
                                      {"lastName", ""},
                                      {"url", data ? textOf(*data, "url") : ""}});
        }
    }
    return fb;
}

// Body of the guest chain's merge request; the social chain sends sourceUserId alone.
// nlohmann::json reads a brace list as an object when each item is a pair led by a string, and
// otherwise as an array, so fields becomes an array of three objects. Keep the brace depth when
// adding one.
nlohmann::json ActionsFlow::mergeConfig(const std::string& sourceUserId) {
    return {{"sourceUserId", sourceUserId},
            {"fields",
             {{{"name", "unlockedLocations"}, {"resetSource", false}},
              {{"name", "unlock_timer"}, {"resetSource", false}},
              {{"name", "level"}, {"resetSource", false}}}}};
}

// Steps down to the nearest page that has a resource group: if the record count maps to page 4 and
// the highest group is MAP_PAGE2, the result is 2. A negative page becomes 0, and 0 is returned
// without a lookup.
int ActionsFlow::mapPageFor(int levelRecords) {
    int page = std::max(0, MathUtils::mapPage(levelRecords));
    while (page > 0 && !ResourceGroup::byName("MAP_PAGE" + std::to_string(page))) --page;
    return page;
}

void ActionsFlow::dropPreviousPlayer() {
    // Popups queued for the previous player must not open for the next one.
    PopupsManager::clearQueue();
    auto& data = DataService::getInstance();
    // The profile is disposed before the pointer is cleared, so between here and onSyncPurchase
    // there is no current profile, only _newProfile.
    if (auto previous = data.currentProfile()) {
        previous->dispose();
        data.setCurrentProfile(nullptr);
    }
}

// Picks the guest to play from the last played id. With none, a new guest is registered and there
// is no social id. A guest id is continued, with its linked social id if it has one. A social id
// leads to its linked guest, registered and linked now if missing. For example, last played "77"
// linked to "-5" gives guest "-5", social id "77" and a copy from "77"; last played "-5" gives the
// same two ids but copies nothing.
void ActionsFlow::onPlayGuest() {
    Log::info(Log::PERFORMANCE, "Play Guest");
    auto& data = DataService::getInstance();
    const std::string lastPlay = data.uuidLastPlay();
    auto link = lastPlay.empty() ? std::nullopt : data.getAccountLink(lastPlay);
    dropPreviousPlayer();
    if (!_logoPreloader) showPreloader(std::make_shared<LogoPreloader>());
    removeSplashMenu();

    _chainFb = false;
    if (lastPlay.empty()) {
        _uuidGs = BatchRequestService::getInstance().regNewGuest();
        _uuidFb = "";
    } else if (isGuestId(lastPlay)) {
        _uuidGs = lastPlay;
        _uuidFb = link ? link->uuidFb() : "";
    } else {
        if (!link) link = data.setAccountLink(lastPlay, BatchRequestService::getInstance().regNewGuest());
        _uuidGs = link->uuidGs();
        _uuidFb = lastPlay;
    }
    KontagentService::sendEvent2(KontagentEventConstants::EVT_NAME_LOGIN,
                                 {{"st2", "Guest-Connect"}, {"st3", ""}, {"l", _uuidGs}, {"v", _uuidGs}});

    // A social player's token of earlier in this run must not go out with a guest's requests.
    auto& server = ServerService::getInstance();
    server.setUserIdDef(_uuidGs);
    server.setAccessTockenDef("");
    data.setFbAccessToken("");

    // Only a guest whose last played id was the linked social id starts from that
    // player's stored data.
    _copyFrom = _uuidGs == lastPlay ? "" : _uuidFb;
    // Without a social id this flushes the guest's queue and then reports false. That is a normal
    // outcome: onMergeCompleted goes on to build the profile either way.
    mergeUserData(_uuidFb, _uuidGs, mergeConfig(_uuidFb), [this](bool merged) { onMergeCompleted(merged); });
}

void ActionsFlow::onPlayFb() {
    Log::info(Log::PERFORMANCE, "Play FB");
    dropPreviousPlayer();
    if (!_logoPreloader) showPreloader(std::make_shared<LogoPreloader>());  // the splash menu stays under it

    IFacebook& fb = *FacebookService::getInstance().fbApi();
    _chainFb = true;
    // Without login data the chain goes on with an empty object, so the id, names and friend lists
    // are all empty.
    _fbData = getWrapFBLoginData(fb.getLoginData().value_or(nlohmann::json::object()));
    _uuidFb = _fbData.uuid;
    _copyFrom = "";
    auto& data = DataService::getInstance();
    auto link = data.getAccountLink(_uuidFb);
    const std::string lastPlay = data.uuidLastPlay();

    auto& server = ServerService::getInstance();
    const std::string token = fb.getFacebookToken();
    server.setUserIdDef(_uuidFb);
    server.setAccessTockenDef(token);
    data.setFbAccessToken(token);
    KontagentService::sendEvent2(KontagentEventConstants::EVT_NAME_LOGIN,
                                 {{"st2", "FB-Connect"}, {"st3", ""}, {"l", _uuidFb}, {"v", _uuidFb}});

    if (link) {
        // The guest id serves only as the source of the merge. An existing link decides it;
        // otherwise the last played guest is taken and linked, but only if that guest has no link
        // yet, so a guest tied to another account is left alone. With neither, the id stays empty
        // and no merge is posted.
        _uuidGs = link->uuidGs();
    } else if (isGuestId(lastPlay) && !data.getAccountLink(lastPlay)) {
        _uuidGs = lastPlay;
        data.setAccountLink(_uuidFb, _uuidGs);
    } else {
        _uuidGs = "";
    }

    // Both server callbacks share this one step, so only the first report counts. A failure or
    // time-out skips the friend list and the merge but still continues to onMergeCompleted, and
    // the player gets into the game.
    auto validated = withTimeOut("Validate FB user", [this](bool success) {
        if (!success) return onMergeCompleted(false);
        Log::info(Log::PERFORMANCE, "Validate FB User Done");
        // Nothing waits for the friend list; its result is ignored.
        ServerService::getInstance().put(ServerService::PUT_FRIENDS, {}, {}, _uuidFb, "", "", _fbData.frUpdate);
        mergeUserData(_uuidFb, _uuidGs, {{"sourceUserId", _uuidGs}}, [this](bool merged) { onMergeCompleted(merged); });
    });
    server.get(ServerService::GET_USER_DATA, [validated](const ServerReply&) { validated(true); },
               [validated] { validated(false); }, _uuidFb);
}

// Sends the guest's queued requests, then the social player's, and only then asks for the merge,
// so the server merges data that already includes what the device had been holding back. A failed
// flush or a missing id ends the sequence with false. With an empty guest id the social queue is
// still flushed before false is reported.
void ActionsFlow::mergeUserData(const std::string& uuidFb, const std::string& uuidGs, const nlohmann::json& data,
                                std::function<void(bool)> onCompleted) {
    // Each stage starts only from the one report of the stage before, so onCompleted runs once.
    auto flush = [this](const std::string& uuid, std::function<void(bool)> next) {
        auto flushed = withTimeOut("Queue flush", std::move(next));
        BatchRequestService::getInstance().flushDumpToServer(
            uuid, [flushed](const std::string&) { flushed(true); }, [flushed](const std::string&) { flushed(false); },
            "high");
    };
    auto postMerge = [this, uuidFb, uuidGs, data, onCompleted] {
        if (uuidFb.empty() || uuidGs.empty()) return onCompleted(false);
        // The request goes out for the player who receives the data, the one who is not the
        // source. With guest "-5" and social id "77", source "-5" gives target "77", and source
        // "77" gives target "-5".
        const std::string target = textOf(data, "sourceUserId") == uuidGs ? uuidFb : uuidGs;
        auto merged = withTimeOut("Merge", onCompleted);
        ServerService::getInstance().post(ServerService::POST_MERGE, [merged](const ServerReply&) { merged(true); },
                                          [merged] { merged(false); }, target, "", "", data);
    };
    auto flushSocial = [flush, uuidFb, postMerge, onCompleted] {
        if (uuidFb.empty()) return onCompleted(false);
        flush(uuidFb, [postMerge, onCompleted](bool success) { success ? postMerge() : onCompleted(false); });
    };
    if (!uuidGs.empty()) {
        flush(uuidGs, [flushSocial, onCompleted](bool success) { success ? flushSocial() : onCompleted(false); });
    } else if (!uuidFb.empty()) {
        flushSocial();
    } else {
        onCompleted(false);
    }
}

void ActionsFlow::onMergeCompleted(bool merged) {
    Log::info(Log::PERFORMANCE, "Merge completed: ", flagText(merged));
    // Both conditions matter: after a failed merge the guest's local balance and products stay,
    // and in the guest chain the guest is the player about to start, so they must not be cleared.
    if (_chainFb && merged) {
        // The server holds the guest's coins, bars and products now; the device's copies go.
        auto guest = UserProfile::create(_uuidGs, nullptr, false);
        guest->setIngameCoins(0);
        guest->setIngameCrystals(0);
        guest->flushLocal();
        guest->dispose();
        auto products = UserProducts::create(_uuidGs, false);
        products->clearAllProducts();
        products->flushLocal();
        products->dispose();
    }

    nlohmann::json names = _chainFb ? nlohmann::json{{"firstName", _fbData.firstName}, {"lastName", _fbData.lastName}}
                                    : nlohmann::json{{"firstName", "Guest"}, {"lastName", "Guest"}};
    // onSyncProfile dereferences _newProfile, so it relies on the sync reporting after create has
    // returned and this assignment is done. _copyFrom is empty except for a guest started after a
    // social player.
    _newProfile = UserProfile::create(_chainFb ? _uuidFb : _uuidGs, std::move(names), true,
                                      withTimeOut("Sync profile", [this](bool success) { onSyncProfile(success); }),
                                      _copyFrom, true);
}

// The result is only logged: a failed or timed-out sync continues with the profile as it stands.
// Of the parts attached here, only the progress carries a callback, and that callback moves the
// chain on; friends and inbox fill in their own time with nothing waiting for them.
void ActionsFlow::onSyncProfile(bool success) {
    Log::info(Log::PERFORMANCE, "Sync profile :", flagText(success));
    UserProfile& profile = *_newProfile;
    const std::string uuid = profile.uuid();
    auto onProgress = withTimeOut("Sync progress", [this](bool synced) { onSyncProgress(synced); });
    if (_chainFb) {
        profile.setIngameFriends(InGameFriends::create(uuid, _fbData.frInGame, true));
        profile.setNotIngameFriends(std::make_shared<NotInGameFriends>(uuid, _fbData.frNotInGame));
        profile.setProgress(UserProgress::create(uuid, true, onProgress));
        profile.setInbox(UserInbox::create(uuid, true));
    } else {
        profile.setIngameFriends(InGameFriends::create(uuid, nullptr, false));
        profile.setNotIngameFriends(std::make_shared<NotInGameFriends>(uuid, nlohmann::json::array()));
        profile.setInbox(UserInbox::create(uuid, true));
        profile.setProgress(UserProgress::create(uuid, true, onProgress, _copyFrom));
    }
}

void ActionsFlow::onSyncProgress(bool /*success*/) {
    Log::info(Log::PERFORMANCE, "Sync progress done");
    ProductService::getInstance().syncProducts(_newProfile->uuid(), nullptr,
                                               withTimeOut("Sync product", [this](bool synced) { onSyncProduct(synced); }));
}

void ActionsFlow::onSyncProduct(bool success) {
    Log::info(Log::PERFORMANCE, "Sync product callback: ", flagText(success));
    const std::string uuid = _newProfile->uuid();
    // When the server's catalogue did not come, the stored one is loaded before the player's
    // products are created, and the chain goes on.
    if (!success) ProductService::getInstance().loadLocalProducts(uuid);
    _newProfile->setProducts(
        UserProducts::create(uuid, true, withTimeOut("Sync purchase", [this](bool synced) { onSyncPurchase(synced); })));
}

// Last step of both login chains, reached on success and failure alike. It makes the new profile
// the current one, works out where the map should stand, and then opens either the first level or
// the map.
void ActionsFlow::onSyncPurchase(bool success) {
    if (!_chainFb && !success) ProductService::getInstance().loadLocalProducts(_newProfile->uuid());

    switchMusic(SoundService::SND_TRANSITION);
    if (_chainFb) removeSplashMenu();
    // The move leaves _newProfile empty: the chain's work is finished, and from the next line the
    // rest of the game reaches the player through DataService.
    auto profile = std::move(_newProfile);
    DataService::getInstance().setCurrentProfile(profile);
    profile->startTimer();
    ProductService::getInstance().initPurchase();

    const UserProgress& progress = *profile->progress();
    _mapPageIndex = mapPageFor(progress.length());
    if (auto last = progress.getLastLevelProgress()) _mapScrollToLevel = static_cast<int>(last->levelId);
    // A player still on level 1 skips the map. The page index and scroll level are set above this
    // test because leaving that level calls loadGameMap, which needs the page.
    if (progress.getLastOpenLevel() == 1) {
        createGamePlay(1, "map");  // under the chain's loading screen, without the lives check
        return;
    }
    loadGameMap();
}

void ActionsFlow::onGuestConnectFb() {
    IFacebook& fb = *FacebookService::getInstance().fbApi();
    if (fb.isLoggedIn()) return;
    // The splash's own login listener gives way; the failure listener still answers.
    _fbLoggedIn.remove();
    // Dropping an earlier handle means that repeated connect attempts leave one listener, and one
    // login starts one chain.
    _fbConnectSuccess.remove();
    _fbConnectSuccess = fb.addEventListener(FacebookEvent::LOGGED_IN_EVENT, [this](platform::Event&) { onFbConnectSuccess(); });
    fb.init();
}

void ActionsFlow::onFbConnectSuccess() {
    // Serves a single login. The splash puts its own login listeners back through listenToLogin,
    // and the 2 passed below then starts the social chain.
    _fbConnectSuccess.remove();
    showPreloader(std::make_shared<SyncFbPreloader>());
    MapManager::getInstance()->disposeCurrentPage();
    clearUiLayer();
    PopupsManager::killPopup();
    PictureService::getInstance().disposeTexture();
    loadAssets({ResourceGroup::SPLASH, ResourceGroup::POPUPS}, [this] { splashAssetReady(2); });
    switchMusic(SoundService::SND_TRANSITION);
}

// ---------------------------------------------------------------------------------------
// The chain's two ends
// ---------------------------------------------------------------------------------------

namespace {

// "LevelEnd" st3: the stars of a win, -1 for a quit, -2 for a level out of moves.
std::string endStatusValue(const levelResult& result) {
    if (result.status == "win") return std::to_string(result.keys);
    return result.status == "exit_button" ? "-1" : "-2";
}

nlohmann::json levelResultJson(const levelResult& r) {
    nlohmann::json boosters = nlohmann::json::object();
    for (const auto& [slot, count] : r.boosterUsed) boosters[slot] = {{"used", count.used}, {"bought", count.bought}};
    return {{"score", r.score},           {"keys", r.keys},
            {"levelId", r.levelId},       {"coins", r.coins},
            {"totalMoves", r.totalMoves}, {"remainMoves", r.remainMoves},
            {"playedTime", r.playedTime}, {"status", r.status},
            {"go", r.go},                 {"goalPoints", r.goalPoints},
            {"maxLine", r.maxLine},       {"extra_moves", r.extra_moves},
            {"target_items", r.target_items}, {"boosterUsed", std::move(boosters)},
            {"runedFrom", r.runedFrom}};
}

}  // namespace

// Lives and level data are checked before anything is torn down, so a refused start leaves the map
// on the stage. After that the map goes, the assets load, and gamePlayResReady builds the board
// from _levelData.
void ActionsFlow::createGamePlay(int levelId, const std::string& from) {
    Log::info(Log::PERFORMANCE, "Create game play");
    auto profile = DataService::refProfile();
    // A start from a login chain (its loading screen up) skips the lives check.
    if (!_logoPreloader && profile && profile->lives() <= 0) {
        ShopPopups::openBuyLives();
        return;
    }
    const auto found = LevelPopBase::levelElement(levelId);
    if (!found->first_child()) {
        // Nothing to play: back to the map, or the map stays as it is.
        Log::warning(Log::PERFORMANCE, "Level ", levelId, " is not in level_",
                     profile ? profile->audienceTag() : std::string("def"), "_XML");
        if (_logoPreloader) loadGameMap();
        return;
    }
    // The level is copied because the board and the loading screen read it after this method's
    // lookup result has gone; reset drops the previous level, so first_child is the new one.
    _levelData.reset();
    _levelData.append_copy(found->first_child());
    _touchLevel = levelId;
    const std::string runedFrom = from.empty() ? "map" : from;

    KontagentService::sendEvent2(KontagentEventConstants::EVT_NAME_LEVEL_START,
                                 {{"st1", accessType()},
                                  {"st2", runedFrom},
                                  {"st3", profile && profile->progress() ? profile->progress()->getLastOpenLevel() : 0},
                                  {"l", levelId}});

    if (!_logoPreloader) showPreloader(std::make_shared<GameplayPreloader>(_levelData.first_child()));
    removeMainPanels();
    if (_sideBarPanel) _sideBarPanel->updateLabelIcon();
    MapManager::getInstance()->disposeCurrentPage();
    PictureService::getInstance().disposeTexture();
    loadAssets({ResourceGroup::POPUPS, ResourceGroup::GAME_PLAY}, [this, runedFrom] { gamePlayResReady(runedFrom); });
    switchMusic(SoundService::SND_TRANSITION);
}

void ActionsFlow::gamePlayResReady(const std::string& runedFrom) {
    Log::info(Log::PERFORMANCE, "Assets was loaded");
    switchMusic(SoundService::SND_GAMEFIELD);
    removeMainPanels();
    AppConfig::setCurrentPlace(2);
    Log::info(Log::PERFORMANCE, "Buid game grid");

    _gamePlay = Grid::getInstance();
    // Listening begins before initGrid, so an exit sent from the moment the board is set up is
    // heard.
    _gamePlayExit = _gamePlay->addEventListener(Grid::EXIT_GRID, [this](platform::Event& e) { onGamePlayExit(e); });
    _gamePlay->initGrid(_levelData.first_child(), runedFrom);
    auto holder = std::make_shared<platform::Sprite>();  // the board clips its parent on tall levels
    holder->addChild(_gamePlay);
    Main::getInstance()->gamePlayLayer()->addChild(holder);
    if (_sideBarPanel) _sideBarPanel->updateLabelIcon();
    // The loading screen leaves only once the board is on its layer, so no empty stage shows
    // between them.
    removePreloader();

    BatchRequestService::getInstance().startLevel(_mapId, _touchLevel);
    if (_touchLevel == 1) AdxAdvertising::sendEvent(AdxAdvertising::ADX_FIRST_LEVEL_START);
    if (_touchLevel == 5) AdxAdvertising::sendEvent(AdxAdvertising::ADX_FIFTH_LEVEL_START);
}

void ActionsFlow::onGamePlayExit(platform::Event& event) {
    const levelResult* found = event.dataAs<levelResult>();
    // _gamePlay is emptied further down, so a second exit event for the same board ends here and
    // the level is not reported twice.
    if (!found || !_gamePlay) return;
    const levelResult result = *found;  // the event and its board go before this ends
    Log::info(Log::PERFORMANCE, "Exit game play");
    showPreloader(std::make_shared<LogoPreloader>());

    // The board sends this from inside its own dispatch: it leaves the stage now and is
    // disposed once that dispatch has returned, and nothing of it is heard again.
    _gamePlayExit.remove();
    auto layer = Main::getInstance()->gamePlayLayer();
    std::vector<platform::DisplayObjectPtr> left;
    while (layer->numChildren() > 0) left.push_back(layer->removeChildAt(0));
    auto disposeLeft = [left] {
        for (const auto& object : left) object->dispose();
    };
    // The lambda owns the removed objects through its shared pointers, which keeps the board alive
    // after _gamePlay lets go of it. Without an engine there is no later frame to wait for, so
    // they are disposed at once.
    if (auto* engine = platform::Engine::current()) engine->juggler().delayCall(disposeLeft, 0);
    else disposeLeft();

    if (_sideBarPanel) _sideBarPanel->closeBar(true);
    _gamePlay.reset();
    // Overrides the position chosen at login, so the map opens at the level just played, won or
    // not.
    _mapScrollToLevel = result.levelId;

    Log::debug(Log::DEFAULT, "==========Exit Level========");
    Log::debugJSON(Log::DEFAULT, levelResultJson(result));

    BatchRequestService::getInstance().endLevel(_mapId, result.score, result.keys, result.levelId, result.coins,
                                                result.remainMoves, result.playedTime, result.status);
    sendLevelEnd(result);
    loadGameMap();
    switchMusic(SoundService::SND_TRANSITION);

    auto profile = DataService::refProfile();
    if (result.status == "win") {
        FacebookService::getInstance().fbApi()->ogAction(
            "complete", "level",
            std::to_string(result.levelId) + ":" + std::to_string(result.keys) + ":" + std::to_string(result.score));
        PopupsManager::createPopup<PopWinLevel>(result, 0, false);
        const int lastOpen = profile && profile->progress() ? profile->progress()->getLastOpenLevel() : 0;
        // The advertisement shows after a win only, to a player whose paidUser is 0 and whose last
        // open level is above 20: at 20 there is none, at 21 there is.
        if (profile && profile->paidUser() == 0 && lastOpen > 20) ChartboostService::getInstance().showInterstitial();
    } else {
        PopupsManager::createPopup<PopLoseLevel>(result, 0, false);
    }
}

void ActionsFlow::sendLevelEnd(const levelResult& result) {
    auto profile = DataService::refProfile();
    nlohmann::json data = KontagentService::getJeisonData(KontagentEventConstants::EVT_NAME_LEVEL_END);
    // The fields below are written by key, which nlohmann::json refuses with an exception on an
    // array, text or number; starting from an empty object avoids that.
    if (!data.is_object()) data = nlohmann::json::object();
    data["max_level"] = profile && profile->progress() ? profile->progress()->getLastOpenLevel() : 0;
    data["game_play_length"] = result.playedTime;
    data["level_info"] = {{"target_score", result.goalPoints},
                          {"target_items", result.target_items},
                          {"target_moves", result.totalMoves}};
    data["GUI_tracking"] = {{"invalid_clicks", 0}, {"unresponsive_gameplay_clicks", 0}, {"total_clicks", 0}};
    data["start_source"] = result.runedFrom;
    nlohmann::json boosters = nlohmann::json::object();
    // Five slots are always sent, with zeros for those missing from the result. If only booster_2
    // was used, once, booster_1_used is 0 and booster_2_used is 1.
    for (int slot = 1; slot <= 5; ++slot) {
        const std::string name = "booster_" + std::to_string(slot);
        auto it = result.boosterUsed.find(name);
        // The conditional yields a temporary copy, and binding it to a const reference keeps it
        // alive to the end of this pass of the loop.
        const auto& c = it == result.boosterUsed.end() ? levelResult::BoosterCount{} : it->second;
        boosters[name + "_used"] = c.used;
        boosters[name + "_bought"] = c.bought;
    }
    data["boosters"] = std::move(boosters);
    data["extra_moves"] = result.extra_moves;
    data["moves_left"] = result.remainMoves;
    data["max_line"] = result.maxLine;
    KontagentService::sendEvent2(KontagentEventConstants::EVT_NAME_LEVEL_END,
                                 {{"st1", result.score},
                                  {"st2", result.go},
                                  {"st3", endStatusValue(result)},
                                  {"l", result.levelId},
                                  {"v", profile ? profile->audienceTagInt() : 2},
                                  {"data", std::move(data)}});
}

void ActionsFlow::loadGameMap() {
    // Index 2 gives "MAP_PAGE2". The lookup below is dereferenced without a check and relies on
    // mapPageFor having settled on a page with a group; for page 0 that means MAP_PAGE0 must be
    // defined.
    const std::string page = "MAP_PAGE" + std::to_string(_mapPageIndex);
    loadAssets({ResourceGroup::POPUPS, ResourceGroup::MAP, *ResourceGroup::byName(page)}, [this] { createGameMap(); });
}

void ActionsFlow::createGameMap() {
    Log::info(Log::PERFORMANCE, "Create map");
    switchMusic(SoundService::SND_MAP);
    AppConfig::setCurrentPlace(1);
    auto map = MapManager::getInstance();
    // The page must be loaded before moveToLevel, which positions the map on it.
    map->loadMapPage(_mapId, _mapPageIndex);
    map->moveToLevel(_mapScrollToLevel);
    removeMainPanels();
    _mainPanel = std::make_shared<MainPanels>();
    _mainPanel->init();
    // Index 0 puts the panels beneath whatever else already stands on the layer.
    Main::getInstance()->uiLayer()->addChildAt(_mainPanel, 0);
    if (_sideBarPanel) _sideBarPanel->updateLabelIcon();
    PopupsManager::showPopup();
    if (!_logoPreloader) return;
    // The screen goes half a second later; the call removes the screen it was made for,
    // never one that went up meanwhile.
    std::weak_ptr<BasePreloader> screen = _logoPreloader;
    // Let go at once, though the screen stays visible for another half second. An empty
    // _logoPreloader means no chain is running, so a level started in that time gets its lives
    // check, and onBackKey looks at the layer's children instead of this pointer.
    _logoPreloader.reset();
    auto remove = [screen] {
        if (auto shown = screen.lock()) shown->removeFromParent(true);
    };
    if (auto* engine = platform::Engine::current()) engine->juggler().delayCall(remove, 0.5);
    else remove();
}

// Decides what follows a win from the player's last progress record. Without a record, level 1 is
// offered. A record with no keys is the level just opened, so the map icon walks there and the
// popup follows if wanted. A record with keys means nothing new was opened, which leaves the check
// for a locked location.
void ActionsFlow::postWinLevel(bool openNextLevel) {
    Log::info(Log::PERFORMANCE, "Post win level: ", flagText(openNextLevel));
    auto profile = DataService::refProfile();
    auto last = profile && profile->progress() ? profile->progress()->getLastLevelProgress() : nullptr;
    if (!last) return openEnterLevel(1);
    const int level = static_cast<int>(last->levelId);
    if (last->keys <= 0) {  // not won yet: the win just opened it
        auto page = MapManager::page();
        auto walked = [this, level, openNextLevel] {
            if (openNextLevel) openEnterLevel(level, "PreviousLevel");
        };
        // With no map page there is nothing to animate, so the continuation runs directly and the
        // popup still opens.
        if (page) page->goIconNextLevel(walked);
        else walked();
        return;
    }
    // Holds only for the last level of a location that is not the last of the game. If a location
    // had 20 levels, level 40 would divide evenly and ask for location 40 / 20 + 1 = 3, while
    // level 39 would ask for nothing.
    if (openNextLevel && level % AppConfig::LOCATION_LEVELS_COUNT == 0 && level < AppConfig::MAX_LEVEL_ID) {
        // The next level lies in a location still locked.
        PopupsManager::createPopup<PopUnlockLocation>(
            UnlockLocationData{level / AppConfig::LOCATION_LEVELS_COUNT + 1}, 0, true);
    }
}

void ActionsFlow::openEnterLevel(int level, const std::string& from) {
    EnterLevelData data{level, std::nullopt};
    // An empty source leaves the field unset, which the popup can tell apart from a named one.
    if (!from.empty()) data.from = from;
    PopupsManager::createPopup<PopEnterLevel>(data, 0, true);
}

void ActionsFlow::removeMainPanels() {
    if (!_mainPanel) return;
    _mainPanel->removeFromParent(true);
    _mainPanel.reset();
}

void ActionsFlow::clearUiLayer() {
    // The map panels go with everything else there, disposed once.
    Main::getInstance()->uiLayer()->removeChildren(0, -1, true);
    _mainPanel.reset();
}

void ActionsFlow::removeSplashMenu() {
    if (!_splashMenu) return;
    _splashMenu->removeFromParent(true);
    _splashMenu.reset();
}

void ActionsFlow::switchMusic(const SoundEntry& entry) {
    auto& sound = SoundService::getInstance();
    sound.fadeDownChannel(SoundService::CHANNEL_MUSIC);
    sound.play(entry);
}

void ActionsFlow::showPreloader(std::shared_ptr<BasePreloader> screen) {
    // The previous screen has to leave the stage before its pointer is overwritten; otherwise
    // nothing here could remove it and it would cover the game.
    removePreloader();
    _logoPreloader = std::move(screen);
    Main::getInstance()->preloaderLayer()->addChild(_logoPreloader);
}

void ActionsFlow::removePreloader() {
    if (!_logoPreloader) return;
    _logoPreloader->removeFromParent(true);
    _logoPreloader.reset();
}

// The joined keys name the step in the log and in the time-out warning. Because a time-out also
// runs done, the next screen may be built while some of these groups are still missing.
void ActionsFlow::loadAssets(const std::vector<ResourceGroup>& groups, std::function<void()> done) {
    std::string keys;
    for (const ResourceGroup& group : groups) {
        if (!keys.empty()) keys += ',';
        keys += group.key();
    }
    Log::info(Log::PERFORMANCE, "Loading assets:", keys);
    // A load can outlast its screen. The weak pointer lets progress drop away once the screen is
    // gone, and keeps a newer screen from receiving the figures of an older load.
    std::weak_ptr<BasePreloader> screen = _logoPreloader;
    ResourceManager::Instance().LoadResource(groups, withTimeOut("Loading " + keys, std::move(done)),
                                             [screen](double ratio) {
                                                 if (auto shown = screen.lock()) shown->setProgress(ratio);
                                             });
}

// Wraps a continuation so that it runs once, with whichever comes first: the caller's report, or
// false from the timer. Copies of the returned function share one PendingStep, so a success and a
// failure callback made from it cannot both move the flow on, and an answer arriving after the
// time-out is dropped.
std::function<void(bool)> ActionsFlow::withTimeOut(const std::string& step, std::function<void(bool)> next) {
    auto pending = std::make_shared<PendingStep>();
    pending->next = std::move(next);
    // Widened before multiplying, so a large setting does not overflow int; 30 seconds become
    // 30000 milliseconds.
    const std::int64_t ms = std::int64_t(platform::Settings::instance().network.requestTimeoutSeconds) * 1000;
    pending->timer = std::make_unique<platform::Timer>(ms, 1);
    // This list is the step's lasting owner. The returned function and the timer hold weak
    // pointers, which avoids a cycle through the timer's own callback. When the flow is destroyed
    // the list goes with it, and a late report then finds no step and returns before touching
    // this.
    _pendingSteps.push_back(pending);

    std::weak_ptr<PendingStep> weak = pending;
    auto finish = [this, weak](bool success) {
        auto step = weak.lock();
        if (!step || step->done) return;
        step->done = true;
        // The continuation is taken out and the step erased before it runs, because it often
        // starts another step and so adds to _pendingSteps itself.
        auto next = std::move(step->next);
        std::erase(_pendingSteps, step);  // may destroy the timer that is firing, which it allows
        if (next) next(success);
    };
    pending->timer->onTimer([weak, step, finish] {
        if (auto s = weak.lock(); s && !s->done) Log::warning(Log::PERFORMANCE, step, " timed out");
        finish(false);
    });
    pending->timer->start();
    return finish;
}

// For steps whose outcome does not matter: completion and time-out both run next, and next cannot
// tell which it was. Callers use it where the flow should go on with whatever has arrived, such as
// asset loads.
std::function<void()> ActionsFlow::withTimeOut(const std::string& step, std::function<void()> next) {
    auto finish = withTimeOut(step, [next = std::move(next)](bool) {
        if (next) next();
    });
    return [finish] { finish(true); };
}

}  // namespace tozzle
