/*
 * Flies one balloon on the board's juggler. startMove draws a random start, sway angle and
 * duration, then a tween carries y upward while its update callback swings x around the start.
 * When the flight ends the ball picture is removed, and the balloon either bursts through explode
 * or leaves its parent at once; dispose then reports the end through the callback.
 */
#include "game/Ui/gameplay/gameNotification/Ballon.h"

#include <cmath>
#include <numbers>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/Common/Utils/MathUtils.h"
#include "game/GamePlay/Grid.h"
#include "game/Ui/gameplay/gameNotification/notification.h"
#include "platform/display/Image.h"

namespace tozzle {

Ballon::Ballon(std::function<void()> callbackEnd, int kindValue)
    : kind(kindValue), radius(static_cast<int>(notification::scaled(RADIUS))), _callbackEnd(std::move(callbackEnd)) {
    setTouchable(false);
    ball = notification::centredPicture("ballons/" + std::to_string(MathUtils::randomInt(1, 5)));
    addChild(ball);
    if (kind == 1 || kind == 2) {
        if (auto t = ResourceManager::am().getTexture("ballons/character_" + std::to_string(kind)))
            character = std::make_shared<platform::Image>(t);
        else
            character = std::make_shared<platform::Sprite>();
        // The pivot is the point by which the character hangs, and it differs per picture. It is
        // pinned to the ball's bottom edge, half a height below the ball's centre.
        character->setPivotX(notification::scaled(kind == 1 ? 355 : 46));
        character->setPivotY(notification::scaled(kind == 1 ? 55 : 88));
        character->setY(ball->height() / 2);
        addChild(character);
    }
}

// Without a running board nothing starts and the balloon stays where it is.
void Ballon::startMove() {
    auto grid = Grid::currentInstance();
    if (!grid || !grid->gameplayJuggler) return;
    const double w = AppConfig::stageWidth(), h = AppConfig::stageHeight();
    setY(h + MathUtils::randomFraction() * 2 * height());
    // The start lies in the middle half of the stage: for a width of 800, from 200 to 600. The
    // sway's centre is read from x, so x must be set first.
    setX(w / 2 + w / 4 - MathUtils::randomFraction() * w / 2);
    center = static_cast<int>(x());
    angle = static_cast<int>(MathUtils::randomFraction() * 360);
    flightTime = 3 + MathUtils::randomFraction() * 2;
    // On a stage 1200 high a plain balloon stops at 300 or up to the scaled RISE_HEIGHT above
    // that, while one with a character goes on to -600.
    const double end =
        kind == -1 ? std::trunc(h / 2 - h / 4 - std::trunc(MathUtils::randomFraction() * notification::scaled(RISE_HEIGHT)))
                   : std::trunc(-h / 2);
    _flight = grid->gameplayJuggler->tween(std::static_pointer_cast<Ballon>(shared_from_this()), flightTime);
    _flight->animate(platform::Tween::Property::Y, end);
    _flight->setOnUpdate([this] {
        // The angle advances per update and not per second, so one full swing takes 360 updates.
        angle += speed;
        setX(center + std::sin(angle * std::numbers::pi / 180) * radius);
    });
    _flight->setOnComplete([this] {
        _flight.reset();
        if (ball) {
            ball->removeFromParent(true);
            ball.reset();
        }
        if (kind == -1) explode("ballons/ballon_explode");
        else removeFromParent(true);
    });
}

void Ballon::explode(const std::string& picture) {
    auto grid = Grid::currentInstance();
    auto burst = notification::centredPicture(picture);
    burst->setScale(0);
    addChild(burst);
    // With no clock to grow the burst, the balloon ends at once.
    if (!grid || !grid->gameplayJuggler) {
        removeFromParent(true);
        return;
    }
    auto tween = grid->gameplayJuggler->tween(burst, BURST_TIME);
    tween->scaleTo(1);
    tween->setOnComplete([this] { removeFromParent(true); });
}

void Ballon::dispose() {
    if (isDisposed()) return;
    // The callback or the removal from the parent may drop the last outside reference, so the
    // balloon holds itself until this method returns.
    auto keepAlive = shared_from_this();
    if (auto call = std::move(_callbackEnd)) call();
    removeFromParent();
    platform::Sprite::dispose();
}

}  // namespace tozzle
