/*
 * Runs the bonus notice as a chain of callbacks. The constructor leaves the banner flat and
 * transparent at the stage's centre, and open hands showCallback to showNotification. That springs
 * out the two pictures and books the closing on the board's gameplay juggler, and hideCallback
 * then marks the board and books its next pass. The callbacks hold the notice weakly, so a pending
 * one does not keep it alive.
 */
#include "game/Ui/gameplay/gameNotification/notificationSplashTime.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/GamePlay/Grid.h"
#include "platform/display/Transitions.h"

namespace tozzle {

notificationSplashTime::notificationSplashTime() {
    notificationBoddy = bannerStrip(bgType);
    addChild(notificationBoddy);
    alignPivot();
    setPosition(AppConfig::stageWidth() / 2, AppConfig::stageHeight() / 2);
    setScaleY(0);
    setAlpha(0);
}

void notificationSplashTime::open() {
    std::weak_ptr<notificationSplashTime> self = std::static_pointer_cast<notificationSplashTime>(shared_from_this());
    showNotification([self] {
        if (auto s = self.lock()) s->showCallback();
    });
}

void notificationSplashTime::showCallback() {
    animateSun();
    animateText();
    auto g = grid();
    if (!g || !g->gameplayJuggler) return;
    std::weak_ptr<notificationSplashTime> self = std::static_pointer_cast<notificationSplashTime>(shared_from_this());
    g->gameplayJuggler->delayCall([self] {
        if (auto s = self.lock(); s && !s->isDisposed()) s->hideNotification([self] {
            if (auto n = self.lock()) n->hideCallback();
        });
    }, STAY_TIME);
}

void notificationSplashTime::animateSun() {
    const double bw = notificationBoddy->width(), bh = notificationBoddy->height();
    // The sun's left edge stands EDGE inside a minW-wide span centred on the banner: with a banner
    // of 1000, minW 600, a sun of 100 and an edge of 30, its centre is at 280. The width must be
    // read before the scale drops to 0.
    sun = centredPicture("sun");
    sun->setPosition(bw / 2 - minW() / 2.0 + sun->width() / 2 + scaled(EDGE), bh / 2);
    sun->setScale(0);
    addChild(sun);
    if (auto g = grid(); g && g->gameplayJuggler)
        g->gameplayJuggler->tween(sun, SPRING_TIME, &platform::Transitions::easeOutElastic)->scaleTo(1);
}

void notificationSplashTime::animateText() {
    const double bw = notificationBoddy->width(), bh = notificationBoddy->height();
    sunLabel = centredPicture("sun_Label");
    sunLabel->setPosition(bw / 2 + minW() / 2.0 - sunLabel->width() / 2 - scaled(EDGE), bh / 2);
    sunLabel->setScale(0);
    addChild(sunLabel);
    if (auto g = grid(); g && g->gameplayJuggler)
        g->gameplayJuggler->tween(sunLabel, SPRING_TIME, &platform::Transitions::easeOutElastic)->scaleTo(1);
}

void notificationSplashTime::hideCallback() {
    auto g = grid();
    removeFromParent(true);
    if (!g || !g->gameplayJuggler) return;
    g->splashTime = true;
    // The notice is already removed here, so the delayed call captures nothing of it and asks for
    // the board that is current when it fires.
    g->gameplayJuggler->delayCall([] {
        if (auto board = Grid::currentInstance()) board->endGamePass();
    }, PASS_DELAY);
}

}  // namespace tozzle
