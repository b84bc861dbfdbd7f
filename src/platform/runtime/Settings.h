#pragma once
// Deployment settings: hosts, keys, passwords and app ids, read at start from one JSON
// file beside the application ("settings.json" in the application directory). Every key
// has a default; a missing or broken file, or a key of the wrong type, falls back to the
// defaults with a warning. Secret settings are never logged: describe() masks them.
//
// The file groups keys as in the structs below, e.g.
//   { "server": { "host": "game.example.org", "password": "..." }, "device": { "profile": "ios" } }
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ServerSettings {
    std::string protocol = "https";       // game server scheme
    std::string host = "localhost";       // game server API host (no scheme, no slash)
    std::string versionPath = "v0.3/";    // REST version path
    std::string password;                 // secret: shared digest password
};

struct EventAnalyticsSettings {
    std::string androidApiKey;            // secret
    std::string iosApiKey;                // secret
};

struct SessionAnalyticsSettings {
    std::string iosKey;                   // secret
    std::string androidKey;               // secret
    std::string kindleKey;                // secret
};

struct AttributionSettings {
    std::string clientId;                 // install-attribution client id (Android)
};

struct AdsSettings {
    std::string androidAppId;             // secret: interstitial ads on Android and Kindle
    std::string androidAppSignature;      // secret
    std::string iosAppId;                 // secret
    std::string iosAppSignature;          // secret
};

struct CrashReportSettings {
    std::string kindleAppId = "1f3e5d7c9b0a2f4e6d8c0b1a3f5e7d9c";
    std::string androidAppId = "2e4d6c8b0a1f3e5d7c9b2a4f6e8d0c1b";
    std::string iosAppId = "3d5c7b9a1f0e2d4c6b8a3f5e7d9c1b0a";
    std::string uploadProtocol = "https";  // tests talk plain http to a loopback server
    std::string uploadHost = "localhost";
};

struct StoreSettings {
    std::string iosUrl;                   // the game's page in the iOS store
    std::string androidUrl;               // "market://details?id=" + the application id by default
    std::string kindleUrl;                // no link on Kindle
    std::string androidPublicKey;         // Base64 RSA public key of the Android billing service
};

struct SocialSettings {
    std::string appId;                    // the application's id at the social network
    // The network's picture host, without a slash at the end: a host, reached with the game
    // server's scheme, or a base address with its own scheme ("http://127.0.0.1:8080"), as
    // the desktop's stand-in picture service gives.
    std::string graphHost = "graph.facebook.com";
    // The desktop's stand-in network: the player it knows, with friends, and how it answers.
    std::string desktopSession = "loggedOut";   // "loggedOut", "loggedIn" (a login kept from before) or "unavailable"
    std::string desktopLogin = "success";       // how a login ends: "success", "cancel" or "failure"
    std::string desktopDialog = "finish";       // how a request dialog ends: "finish", "cancel" or "failure"
    std::string desktopPlayerId = "100000000000001";
    std::string desktopFirstName = "Desktop";
    std::string desktopLastName = "Player";
    int desktopFriendsInGame = 3;               // friends who play the game
    int desktopFriendsNotInGame = 2;            // friends who do not
    int desktopInvitableFriends = 2;            // people the player may invite
};

struct PushSettings {
    std::string androidSenderId;          // sender id of the Android push service
    int desktopTokenDelaySeconds = 2;     // the stand-in push services hand out a token this late; negative: never
};

struct DeviceSettings {
    std::string profile = "desktop";      // "desktop", "ios", "android" or "kindle"
    bool localNotifications = true;       // false stands in for the device model whose local notifications are off
};

struct WindowSettings {
    int width = 0;                        // 0: the device profile's screen width
    int height = 0;                       // 0: the device profile's screen height
};

struct NetworkSettings {
    int requestTimeoutSeconds = 60;
    std::string probeAddress;  // the reachability check's address; empty: the game server
};
struct WebSettings {
    std::string appUrl = "http://www.tozzlemoor.com/";    // the game's page, until the server names one
    std::string appFbName = "tozzlemoor";                 // its name at the social network, likewise
};

class Settings {
public:
    ServerSettings server;
    EventAnalyticsSettings eventAnalytics;
    SessionAnalyticsSettings sessionAnalytics;
    AttributionSettings attribution;
    AdsSettings ads;
    CrashReportSettings crashReports;
    WebSettings web;
    StoreSettings store;
    SocialSettings social;
    PushSettings push;
    DeviceSettings device;
    WindowSettings window;
    NetworkSettings network;

    Settings();                                               // every default

    static std::filesystem::path defaultFile();               // <application directory>/settings.json
    static Settings loadFile(const std::filesystem::path& file);
    static Settings loadDefaultFile() { return loadFile(defaultFile()); }

    // The settings of this run: the defaults until the start-up installs the loaded ones.
    static Settings& instance();
    static void reset();                                      // back to the defaults (tests)

    // One "group.key = value" line per setting, in a fixed order; secrets show only
    // whether they are set.
    std::string describe() const;
    static std::vector<std::string> keys();                   // "group.key" of every setting
    static bool isSecret(std::string_view key);
};

}  // namespace platform
