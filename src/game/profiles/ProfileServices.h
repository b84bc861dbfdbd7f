#pragma once
// What the profile asks of services that other parts of the game provide: the full-lives
// local notification and the install-attribution report of the first location unlock.
// Those services install their handlers here; with none installed the calls do nothing.
#include <functional>
#include <string>

namespace tozzle {

class ProfileServices {
public:
    static constexpr int LOCAL_FULL_LIVES = 1;   // the full-lives notification's id
    static constexpr const char* ADX_FIRST_CHAPTER_UNLOCKED = "ADX_FIRST_CHAPTER_UNLOCKED";

    struct Handlers {
        std::function<void(int id)> removeLocalNotification;
        std::function<void(int id, double seconds)> createLocalNotification;
        std::function<void(const std::string& event)> attributionEvent;
    };

    static void install(Handlers handlers);
    static void reset();

    static void removeLocalNotification(int id);
    static void createLocalNotification(int id, double seconds);
    static void attributionEvent(const std::string& event);
};

}  // namespace tozzle
