#pragma once
// One balloon of the win notice: it rises from below the stage swaying about its start x;
// a plain one (kind -1) bursts in the upper part of the screen, one carrying a character
// (kind 1 or 2) flies off the top. Every end goes through dispose(), so the end callback
// comes once.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/Sprite.h"
#include "platform/display/Tween.h"

namespace tozzle {

class Ballon : public platform::Sprite {
public:
    static constexpr double RADIUS = 100;        // design units
    static constexpr double RISE_HEIGHT = 100;   // design units a plain balloon may rise higher
    static constexpr double BURST_TIME = 0.1;

    // The creator adds it to a parent and then calls startMove().
    explicit Ballon(std::function<void()> callbackEnd, int kind = -1);

    void startMove();
    void explode(const std::string& picture);
    void dispose() override;
    // The balloon ends without telling its notice (the notice is going itself).
    void forgetCallback() { _callbackEnd = nullptr; }

    platform::DisplayObjectPtr ball;
    platform::DisplayObjectPtr character;
    int kind;
    int center = 0;
    int angle = 0;
    int speed = 1;
    int radius;
    double flightTime = 0;  // drawn when the flight starts

private:
    std::function<void()> _callbackEnd;
    std::shared_ptr<platform::Tween> _flight;
};

}  // namespace tozzle
