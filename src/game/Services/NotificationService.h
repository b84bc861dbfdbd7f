#pragma once
// The game's local notifications and its registration for push messages. Every start
// cancels what is pending and schedules four reminders, 1, 3, 5 and 10 days ahead; the
// profile keeps the full-lives notification on the moment the lives will be full; and each
// profile that becomes current has the device's push token queued for the game server once
// per run.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/Services/notification/IPush.h"

namespace platform {
class LocalNotifier;
}

namespace tozzle {

class NotificationService {
public:
    static constexpr int LocalFullLives = 1;   // the type and the id of the full-lives notification

    static NotificationService& getInstance();
    static void reset();  // tests
    // Fails with "Singleton class, use getInstance()!" when one exists.
    NotificationService();
    ~NotificationService();

    // Once per run, when the splash is ready: the reminders of this start.
    void init();
    // Cancels every pending local notification and schedules the four reminders.
    void resetLocalNotification();
    // Schedules the full-lives notification `seconds` (plus 2) ahead; other types do nothing.
    static void createLocalNotificarion(int type, int seconds);
    // Cancels one notification, or all for a negative id; only while the game is in front.
    static void removeLocalNotification(int id);
    // An id of 0 takes the delay as the id; the same id replaces a pending notification.
    void addLocalNotification(int delay, const std::string& tickerText, const std::string& body,
                              const std::string& title, int id = 0);
    // Queues the device's push token for the current profile, once per profile and run;
    // makes the platform's push provider on first need. The argument is not read: the
    // provider passes its new token, which it also keeps.
    void registerDeviceToken(const std::string& token = "");

    IPush* pushProvider() const { return _push.get(); }
    const std::vector<std::string>& registeredIds() const { return _registeredIds; }

private:
    static constexpr std::array<int, 4> _notificationDays = {1, 3, 5, 10};

    std::unique_ptr<IPush> _push;
    std::shared_ptr<platform::LocalNotifier> _localNotifications;  // none until set up, or where there are none
    std::vector<std::string> _registeredIds{""};                    // "": a profile without id never registers
    bool _initialized = false;
};

}  // namespace tozzle
