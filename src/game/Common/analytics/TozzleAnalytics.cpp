/*
 * Configures the session analytics service and opens a short session, leaving the stop to the
 * engine's juggler. Where the service is not supported, init() does nothing.
 */
#include "game/Common/analytics/TozzleAnalytics.h"

#include <memory>
#include <stdexcept>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Utils/Singleton.h"
#include "platform/display/Engine.h"
#include "platform/display/Juggler.h"
#include "platform/native/SessionAnalyticsExtension.h"
#include "platform/runtime/Settings.h"

namespace tozzle {

TozzleAnalytics& TozzleAnalytics::Instance() { return Singleton<TozzleAnalytics>::instance(); }

void TozzleAnalytics::reset() { Singleton<TozzleAnalytics>::reset(); }

TozzleAnalytics::TozzleAnalytics() {
    // Checked ahead of claim() so that the class's own message is thrown, not the one of the
    // Singleton template.
    if (Singleton<TozzleAnalytics>::exists()) throw std::logic_error(SINGLETON_ERROR);
    Singleton<TozzleAnalytics>::claim();
}

void TozzleAnalytics::init() {
    auto service = platform::SessionAnalyticsExtension::instance();
    if (!service->isSupported()) return;
    const auto& keys = platform::Settings::instance().sessionAnalytics;
    service->setIOSAPIKey(keys.iosKey);
    // Kindle is asked first, so it gets its own key even where isAndroid() holds as well.
    if (AppConfig::isKindle())
        service->setAndroidAPIKey(keys.kindleKey);
    else if (AppConfig::isAndroid())
        service->setAndroidAPIKey(keys.androidKey);
    service->setIOSCrashReportingEnabled(true);
    service->setAppVersion(AppConfig::appVersion());
    service->startSession();
    if (auto* engine = platform::Engine::current()) {
        // The weak pointer keeps the waiting call from holding the service alive; if the service
        // has gone by then, the call does nothing.
        std::weak_ptr<platform::SessionAnalyticsExtension> weak = service;
        engine->juggler().delayCall(
            [weak] {
                if (auto s = weak.lock()) s->stopSession();
            },
            SESSION_SECONDS);
    }
}

}  // namespace tozzle
