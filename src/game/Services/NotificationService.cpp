/*
 * Schedules the device's local notifications and hands the push token on for the game server. init
 * runs resetLocalNotification once, which also obtains the notifier; as long as there is none,
 * adding and removing notifications does nothing. Push registration takes two steps:
 * registerDeviceToken makes the platform's provider, and the provider's callback enters the same
 * method again once a token is there.
 */
#include "game/Services/NotificationService.h"

#include <exception>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Utils/MathUtils.h"
#include "game/Common/Utils/Singleton.h"
#include "game/Services/BatchRequestService.h"
#include "game/Services/DataService.h"
#include "game/Services/Locale.h"
#include "game/Services/notification/AmazonMessaging.h"
#include "game/Services/notification/APNS.h"
#include "game/Services/notification/GCM.h"
#include "game/com/Log.h"
#include "game/profiles/UserProfile.h"
#include "platform/native/LocalNotifier.h"
#include "platform/runtime/Settings.h"

namespace tozzle {

namespace {

constexpr int SECONDS_PER_DAY = 86400;

}  // namespace

NotificationService& NotificationService::getInstance() { return Singleton<NotificationService>::instance(); }

void NotificationService::reset() { Singleton<NotificationService>::reset(); }

NotificationService::NotificationService() { Singleton<NotificationService>::claim(); }

NotificationService::~NotificationService() = default;

void NotificationService::init() {
    if (_initialized) return;
    _initialized = true;
    resetLocalNotification();
}

void NotificationService::resetLocalNotification() {
    // Asked again at each call while there is no notifier, so a setting turned on later still
    // takes effect; registerForNotifications runs only when the notifier is first taken.
    if (!_localNotifications && AppConfig::isEnableLocalNotification()) {
        auto notifier = platform::LocalNotifier::shared();
        if (notifier->isSupported()) {
            _localNotifications = std::move(notifier);
            _localNotifications->registerForNotifications();
        }
    }
    if (!_localNotifications) return;
    _localNotifications->cancelAll();
    for (std::size_t i = 0; i < _notificationDays.size(); ++i) {
        // The days plus 20 seconds per position give 86420 for the first reminder (20 + 1 * 86400)
        // and 864080 for the last (80 + 10 * 86400). The delay is also passed as the id, so the
        // four must differ or one would replace another.
        const int delay = int(i + 1) * 20 + _notificationDays[i] * SECONDS_PER_DAY;
        const int n = static_cast<int>(MathUtils::random(1, 10));
        // One number picks all three texts, so ticker, body and title belong together.
        const std::string number = std::to_string(n);
        addLocalNotification(delay, Locale::getText("local_notification/tickerText" + number),
                             Locale::getText("local_notification/bodyText" + number),
                             Locale::getText("local_notification/titleText" + number), delay);
    }
}

void NotificationService::createLocalNotificarion(int type, int seconds) {
    if (type != LocalFullLives) return;
    getInstance().addLocalNotification(seconds + 2, Locale::getText("local_notification/tickerFullLives"),
                                       Locale::getText("local_notification/bodyFullLives"),
                                       Locale::getText("local_notification/titleFullLives"), LocalFullLives);
}

void NotificationService::removeLocalNotification(int id) {
    if (!AppConfig::isAppActive()) return;
    auto& service = getInstance();
    if (!service._localNotifications) return;
    if (id < 0)
        service._localNotifications->cancelAll();
    else
        service._localNotifications->cancel(id);
}

void NotificationService::addLocalNotification(int delay, const std::string& tickerText, const std::string& body,
                                               const std::string& title, int id) {
    if (!_localNotifications) return;
    platform::LocalNotification notification;
    notification.id = id == 0 ? delay : id;
    notification.delaySeconds = delay;
    notification.title = title;
    notification.body = body;
    notification.tickerText = tickerText;
    notification.playSound = true;
    notification.vibrate = true;
    notification.count = 1;
    try {
        _localNotifications->notifyUser(notification);
    } catch (const std::exception&) {
        // A notice the device refuses is not worth more than the notice itself.
    }
}

void NotificationService::registerDeviceToken(const std::string&) {
    auto profile = DataService::refProfile();
    if (!profile) return;
    const std::string uuid = profile->uuid();
    for (const auto& id : _registeredIds) {
        if (id == uuid) {
            Log::info(Log::DEFAULT, "Device has registered yet");
            return;
        }
    }
    // The id is noted only when a token was queued; a profile seen before the token arrives stays
    // open and is tried again at the next call.
    if (_push && !_push->token().empty()) {
        BatchRequestService::getInstance().registerDeviceId(_push->token());
        _registeredIds.push_back(uuid);
        return;
    }
    if (_push) return;  // waiting for its token, which comes back here
    if (AppConfig::isIOS())
        _push = std::make_unique<APNS>();
    else if (AppConfig::isAndroid())
        _push = std::make_unique<GCM>();
    else if (AppConfig::isKindle())
        _push = std::make_unique<AmazonMessaging>();
    if (!_push) return;
    // _push is already set here, so a token delivered from within init finds its provider. The
    // callback registers the profile that is current at that time, which need not be the one that
    // started this.
    _push->init(platform::Settings::instance().push.androidSenderId,
                [this](const std::string& token) { registerDeviceToken(token); });
}

}  // namespace tozzle
