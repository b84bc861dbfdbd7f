#pragma once
// Static configuration and run-time facts every part of the game reads: the game's
// constants, the platform flags, the game server's settings, the store link, the version
// code, the current time, the logical stage size, the resolution set, activity and scene.
#include <string>

#include "game/Common/Configs/ResourceSize.h"

namespace tozzle {

class AppConfig {
public:
    static constexpr int MAX_LIVES = 5;
    static constexpr int NEXT_LIVES_TIME = 30 * 60;            // seconds to regain one life
    static constexpr int SEND_LIVES_DELAY = 24 * 60 * 60;      // seconds between two lives to one friend
    static constexpr int INBOX_REFRESH_TIME = 30;              // profile timer ticks between inbox syncs
    static constexpr int LOCATION_LEVELS_COUNT = 15;
    static constexpr int MAX_LEVEL_ID = 60;

    static constexpr const char* PLATFORM_IOS = "ios";
    static constexpr const char* PLATFORM_ANDROID = "android";
    static constexpr const char* PLATFORM_KINDLE = "kindle";

    static std::string STORE_URL_IOS();
    static std::string STORE_URL_ANDROID();
    static std::string STORE_URL_KINDLE();

    // Sets the platform flags from the runtime's system text and the device information.
    static void deviceIdentification();

    static bool isAppActive();
    static void setIsAppActive(bool active);
    // Local notifications: on, unless the device's settings switch them off (one device
    // model cannot show them).
    static bool isEnableLocalNotification();
    static void setIsEnableLocalNotification(bool enabled);
    static bool isIOS();
    static bool isAndroid();
    static bool isKindle();
    static const std::string& os();
    static std::string PLATFORM();
    static std::string STORE_URL();

    static const std::string& protocol();
    static std::string restHost();
    static const std::string& restVersion();
    static const std::string& restPassword();
    static std::string restXMLSocket();
    static std::string restCrossDomain();

    static const ResourceSize& resourceSize();
    static void setResourceSize(const ResourceSize& size);
    static double stageWidth();
    static double stageHeight();
    static int currentPlace();
    static void setCurrentPlace(int place);
    // Now, in seconds since 1970-01-01 UTC, milliseconds as the fraction.
    static double currentTime();
    // The descriptor's version a.b.c as a, then b and c brought to three digits.
    static std::string appVersion();
    static std::string versionCode(const std::string& versionNumber);

    // Back to the state before first use (tests).
    static void reset();
};

}  // namespace tozzle
