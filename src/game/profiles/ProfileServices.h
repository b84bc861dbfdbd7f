#pragma once
// What the profile asks of the install-attribution service, which is not part of the game
// yet: the report of the first location unlock. The service installs its handler here;
// with none installed the report goes nowhere.
#include <functional>
#include <string>

namespace tozzle {

class ProfileServices {
public:
    static constexpr const char* ADX_FIRST_CHAPTER_UNLOCKED = "FirstChapterUnlocked";

    struct Handlers {
        // Unused: the profile reaches the notification service directly now. Kept until the
        // notification tests stop installing them.
        std::function<void(int id)> removeLocalNotification;
        std::function<void(int id, double seconds)> createLocalNotification;
        std::function<void(const std::string& event)> attributionEvent;
    };

    static void install(Handlers handlers);
    static void reset();

    static void attributionEvent(const std::string& event);
};

}  // namespace tozzle
