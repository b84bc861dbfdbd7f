#pragma once
// The win notice: a banner whose title springs out while seven balloons rise; when the last
// balloon has ended the banner closes and, a second later, the board's first clearing pass
// of the level's end runs. The balloons fly on the notices layer above the banner; a notice
// disposed before they end (the board went) takes them with it.
#include <memory>
#include <vector>

#include "game/Ui/gameplay/gameNotification/notification.h"

namespace tozzle {

class Ballon;

class notificationWinGame : public notification {
public:
    static constexpr double TITLE_SIZE = 100;   // design units
    static constexpr double TITLE_MARGIN = 60;  // design units off the shorter stage side
    static constexpr double TITLE_TIME = 2;
    static constexpr double BALLONS_DELAY = 0.1;
    static constexpr double CLOSE_DELAY = 0.2;
    static constexpr double PASS_DELAY = 1;
    static constexpr int BALLONS = 7;

    notificationWinGame();
    // Opens it and starts its sequence; the board calls it right after making it (the
    // sequence's tweens need the notice to be owned already).
    void open();

    void showBallons();
    void animateText();
    void endTweenBallon();
    void hideCallback();
    void dispose() override;

    std::string bgType = "notification_bg_2";
    platform::SpritePtr notificationBoddy;
    platform::DisplayObjectPtr _lbTop;
    std::vector<std::shared_ptr<Ballon>> ballonsArray;
};

}  // namespace tozzle
