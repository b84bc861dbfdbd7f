#pragma once
// Desktop stand-in for the device's local-notification service. The application registers
// for notifications, then hands over notifications under an id; a notification handed over
// under an id that is pending replaces the pending one. Each falls due its delay after it
// was handed over, on the application clock: it leaves the pending list, joins the
// delivered list and is written to the platform log (title and body), as the device would
// show it. Cancelling drops pending notifications by id, or all of them.
//
// Tests script "isSupported" (failing: the device has no local notifications) and
// "notifyUser" (failing: the service refuses, and notifyUser throws).
#include "platform/native/DelayedDelivery.h"
#include "platform/native/NativeExtension.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct LocalNotification {
    int id = 0;
    double delaySeconds = 0;      // from the moment it is handed over
    std::string title;
    std::string body;
    std::string tickerText;       // the status-bar text on Android
    bool playSound = true;
    bool vibrate = true;
    int count = 1;                // the number shown on the application's badge
};

class LocalNotifier : public NativeExtension {
public:
    static constexpr const char* EXTENSION_ID = "com.tozzlemoor.native.LocalNotifications";

    struct Pending {
        LocalNotification notification;
        std::int64_t dueMs = 0;   // on the application clock (Clock::getTimer)
    };

    static LocalNotifier& instance();
    static std::shared_ptr<LocalNotifier> shared();
    static void reset();  // tests

    LocalNotifier();

    bool isSupported();
    void registerForNotifications();
    bool isRegistered() const { return registered_; }
    // Throws std::runtime_error when the service refuses the notification.
    void notifyUser(const LocalNotification& notification);
    void cancel(int id);
    void cancelAll();

    // Pending notifications by id, and those that fell due, in the order they did.
    std::vector<Pending> pending() const;
    const Pending* pendingById(int id) const;
    const std::vector<LocalNotification>& delivered() const { return delivered_; }

private:
    struct Scheduled {
        Pending pending;
        DelayedDelivery::Key key = 0;
    };
    void drop(int id);
    void deliver(int id);

    bool registered_ = false;
    std::map<int, Scheduled> pending_;
    std::vector<LocalNotification> delivered_;
    DelayedDelivery delays_;
};

}  // namespace platform
