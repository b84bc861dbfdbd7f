#pragma once
// The bonus notice: a banner on which a sun and a label spring out; when it has closed the
// level's bonus phase begins and its first pass follows.
#include "game/Ui/gameplay/gameNotification/notification.h"

namespace tozzle {

class notificationSplashTime : public notification {
public:
    static constexpr double SPRING_TIME = 2;
    static constexpr double STAY_TIME = 2;
    static constexpr double EDGE = 30;  // design units
    static constexpr double PASS_DELAY = 0.5;

    notificationSplashTime();
    // Opens it; the board calls it right after making it.
    void open();

    void showCallback();
    void hideCallback();
    void animateSun();
    void animateText();

    std::string bgType = "notification_bg_1";
    platform::SpritePtr notificationBoddy;
    platform::DisplayObjectPtr sun, sunLabel;
};

}  // namespace tozzle
