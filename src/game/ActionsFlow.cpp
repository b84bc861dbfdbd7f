#include "game/ActionsFlow.h"

#include <any>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Popups/ConnectFailedNotification.h"
#include "game/Common/Popups/ForceUpdateNotification.h"
#include "game/Common/Popups/PopupsManager.h"
#include "game/Common/Preloader/LogoPreloader.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/Common/Utils/Singleton.h"
#include "game/Common/analytics/KontagentEventConstants.h"
#include "game/Common/analytics/TozzleAnalytics.h"
#include "game/GamePlay/Grid.h"
#include "game/Main.h"
#include "game/Map/MapManager.h"
#include "game/Services/ConfigService.h"
#include "game/Services/DataService.h"
#include "game/Services/FacebookService.h"
#include "game/Services/HighScoreService.h"
#include "game/Services/NetMonitorService.h"
#include "game/Services/NotificationService.h"
#include "game/Services/ServerService.h"
#include "game/Services/SoundService.h"
#include "game/Services/UpdateService.h"
#include "game/Services/facebook/FacebookEvent.h"
#include "game/Services/kontagent/KontagentService.h"
#include "game/Ui/map/SideBarControl.h"
#include "game/Ui/map/SplashMenu.h"
#include "game/com/Log.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Settings.h"
#include "platform/runtime/Timer.h"

namespace tozzle {

// A step the flow waits for: what comes next, and the timer that runs it when the step
// does not report in time.
struct ActionsFlow::PendingStep {
    std::function<void()> next;
    std::unique_ptr<platform::Timer> timer;
    bool done = false;
};

ActionsFlow::ActionsFlow() { Singleton<ActionsFlow>::claim(); }

ActionsFlow::~ActionsFlow() {
    _mapTouchListener.remove();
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
    loadAssets({ResourceGroup::COMMON, ResourceGroup::XMLS, ResourceGroup::SPLASH, ResourceGroup::POPUPS,
                ResourceGroup::FONT, ResourceGroup::SOUND, ResourceGroup::LOCALES},
               [this] { UpdateService::getInstance().sync(withTimeOut("Update policy", [this] { splashAssetReady(); })); });
}

void ActionsFlow::splashAssetReady(int autoConnect) {
    Log::info(Log::PERFORMANCE, "Assets was loaded, splash appears");
    if (_sideBarPanel) {
        _sideBarPanel->removeFromParent(true);
        _sideBarPanel.reset();
    }
    if (_splashMenu) {
        _splashMenu->removeFromParent(true);
        _splashMenu.reset();
    }

    auto& sound = SoundService::getInstance();
    sound.fadeDownChannel(SoundService::CHANNEL_MUSIC);
    sound.play(SoundService::SND_MAP);

    NotificationService::getInstance().init();
    AppConfig::setCurrentPlace(0);

    IFacebook& fb = *FacebookService::getInstance().fbApi();
    _splashMenu = std::make_shared<SplashMenu>();
    _splashMenu->onConnect = [this] { onConnectFB(); };
    _splashMenu->onPlay = [this] { onPlayFb(); };
    _splashMenu->onPlayGuest = [this] { onPlayGuest(); };
    _splashMenu->setIsConnected(fb.isLoggedIn());

    fb.removeEventListeners(FacebookEvent::LOGGED_IN_EVENT);
    fb.removeEventListeners(FacebookEvent::LOGGED_OUT_EVENT);
    fb.removeEventListeners(FacebookEvent::LOG_IN_FAILED_EVENT);
    fb.addEventListener(FacebookEvent::LOGGED_IN_EVENT, [this](platform::Event&) { onFbLogInOutHandler(); });
    fb.addEventListener(FacebookEvent::LOGGED_OUT_EVENT, [this](platform::Event&) { onFbLogInOutHandler(); });
    fb.addEventListener(FacebookEvent::LOG_IN_FAILED_EVENT, [](platform::Event&) { onConnectionFailed(); });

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
    if (const int* level = event.dataAs<int>()) _touchLevel = *level;
}

void ActionsFlow::onBackKey(platform::BackKeyEvent& event) {
    platform::Stage* stage = Main::getInstance()->stage();
    const bool takesTouches = !stage || stage->touchable();
    if (!_logoPreloader && takesTouches) {
        if (!backTo()) event.preventDefault();
    } else {
        event.preventDefault();
    }
}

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
    showPreloader(std::make_shared<LogoPreloader>());
    MapManager::getInstance()->disposeCurrentPage();
    Main::getInstance()->uiLayer()->removeChildren(0, -1, true);
    loadAssets({ResourceGroup::SPLASH, ResourceGroup::POPUPS}, [this] { splashAssetReady(); });
    auto& sound = SoundService::getInstance();
    sound.fadeDownChannel(SoundService::CHANNEL_MUSIC);
    sound.play(SoundService::SND_TRANSITION);
}

void ActionsFlow::exitGamePlay() {
    if (_gamePlay) _gamePlay->onExit("exit_button");
}

void ActionsFlow::onPlayGuest() { Log::info(Log::PERFORMANCE, "Play Guest"); }

void ActionsFlow::onPlayFb() { Log::info(Log::PERFORMANCE, "Play FB"); }

void ActionsFlow::showPreloader(std::shared_ptr<BasePreloader> screen) {
    removePreloader();
    _logoPreloader = std::move(screen);
    Main::getInstance()->preloaderLayer()->addChild(_logoPreloader);
}

void ActionsFlow::removePreloader() {
    if (!_logoPreloader) return;
    _logoPreloader->removeFromParent(true);
    _logoPreloader.reset();
}

void ActionsFlow::loadAssets(const std::vector<ResourceGroup>& groups, std::function<void()> done) {
    std::string keys;
    for (const ResourceGroup& group : groups) {
        if (!keys.empty()) keys += ',';
        keys += group.key();
    }
    Log::info(Log::PERFORMANCE, "Loading assets:", keys);
    std::weak_ptr<BasePreloader> screen = _logoPreloader;
    ResourceManager::Instance().LoadResource(groups, withTimeOut("Loading " + keys, std::move(done)),
                                             [screen](double ratio) {
                                                 if (auto shown = screen.lock()) shown->setProgress(ratio);
                                             });
}

std::function<void()> ActionsFlow::withTimeOut(const std::string& step, std::function<void()> next) {
    auto pending = std::make_shared<PendingStep>();
    pending->next = std::move(next);
    const std::int64_t ms = std::int64_t(platform::Settings::instance().network.requestTimeoutSeconds) * 1000;
    pending->timer = std::make_unique<platform::Timer>(ms, 1);
    _pendingSteps.push_back(pending);

    std::weak_ptr<PendingStep> weak = pending;
    auto finish = [this, weak] {
        auto step = weak.lock();
        if (!step || step->done) return;
        step->done = true;
        auto next = std::move(step->next);
        std::erase(_pendingSteps, step);  // may destroy the timer that is firing, which it allows
        if (next) next();
    };
    pending->timer->onTimer([weak, step, finish] {
        if (auto s = weak.lock(); s && !s->done) Log::warning(Log::PERFORMANCE, step, " timed out");
        finish();
    });
    pending->timer->start();
    return finish;
}

}  // namespace tozzle
