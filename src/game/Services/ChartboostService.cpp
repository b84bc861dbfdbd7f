/*
 * Looks up the native ad extension once, in the constructor, and hands it the credentials for the
 * running platform. Later showInterstitial calls forward to that same extension, or do nothing
 * when the constructor kept none.
 */
#include "game/Services/ChartboostService.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Utils/Singleton.h"
#include "platform/native/ChartboostExtension.h"
#include "platform/runtime/Settings.h"

namespace tozzle {

ChartboostService& ChartboostService::getInstance() { return Singleton<ChartboostService>::instance(); }

void ChartboostService::reset() { Singleton<ChartboostService>::reset(); }

ChartboostService::ChartboostService() {
    Singleton<ChartboostService>::claim();
    auto extension = platform::ChartboostExtension::instance();
    // Returning here leaves ads_ empty; showInterstitial tests that pointer alone, so support is
    // not asked about again for each ad.
    if (!extension->isSupported()) return;
    ads_ = std::move(extension);
    const auto& settings = platform::Settings::instance().ads;
    // Android and Kindle share the Android pair.
    if (AppConfig::isAndroid() || AppConfig::isKindle())
        ads_->init(settings.androidAppId, settings.androidAppSignature);
    else if (AppConfig::isIOS())
        ads_->init(settings.iosAppId, settings.iosAppSignature);
}

void ChartboostService::showInterstitial() {
    if (ads_) ads_->showInterstitial();
}

}  // namespace tozzle
