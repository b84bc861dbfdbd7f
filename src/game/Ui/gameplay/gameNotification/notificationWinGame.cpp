/*
 * Runs the win notice from its banner to the board's first end pass. The constructor resets the
 * board's selection and prepares a hidden banner; open starts the title's spring and books the
 * balloons on the gameplay juggler. Each balloon reports its end to endTweenBallon, which counts
 * them down through ballonsArray and books the closing after the last. hideCallback then removes
 * the notice and books the pass.
 */
#include "game/Ui/gameplay/gameNotification/notificationWinGame.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Grid.h"
#include "game/Services/Locale.h"
#include "game/Ui/gameplay/gameNotification/Ballon.h"
#include "platform/display/TextField.h"
#include "platform/display/Transitions.h"

namespace tozzle {

notificationWinGame::notificationWinGame() {
    auto g = grid();
    if (g) {
        g->unselectAll();
        for (const auto& cell : g->gridCeils) cell->setSelectable(true);
    }
    notificationBoddy = bannerStrip(bgType);
    addChild(notificationBoddy);
    const double bw = notificationBoddy->width(), bh = notificationBoddy->height();
    // The field needs some height even when the strip measures 0, hence the fallback to 1.
    auto title = std::make_shared<platform::TextField>(minW() - scaled(TITLE_MARGIN), bh > 0 ? bh : 1,
                                                       Locale::getText("notificationWinGame/title"), "tozzle_font",
                                                       scaled(TITLE_SIZE));
    title->setHAlign(platform::HAlign::Center);
    title->setVAlign(platform::VAlign::Center);
    title->setAutoScale(true);
    title->setPivotX(title->width() / 2);
    title->setPivotY(title->height() / 2);
    title->setPosition(bw / 2, bh / 2);
    _lbTop = title;
    addChild(_lbTop);
    alignPivot();
    // The title shrinks to 0 after alignPivot, so that the banner's pivot is worked out with the
    // title at full size.
    _lbTop->setScale(0);
    setPosition(AppConfig::stageWidth() / 2, AppConfig::stageHeight() / 2);
    setScaleY(0);
    setAlpha(0);
}

void notificationWinGame::open() {
    showNotification();
    animateText();
    auto g = grid();
    if (!g || !g->gameplayJuggler) return;
    std::weak_ptr<notificationWinGame> self = std::static_pointer_cast<notificationWinGame>(shared_from_this());
    g->gameplayJuggler->delayCall([self] {
        if (auto s = self.lock(); s && !s->isDisposed()) s->showBallons();
    }, BALLONS_DELAY);
}

void notificationWinGame::animateText() {
    auto g = grid();
    if (!g || !g->gameplayJuggler) return;
    auto tween = g->gameplayJuggler->tween(_lbTop, TITLE_TIME, &platform::Transitions::easeOutElastic);
    tween->scaleTo(1);
}

void notificationWinGame::showBallons() {
    auto layer = notification::layer();
    std::weak_ptr<notificationWinGame> self = std::static_pointer_cast<notificationWinGame>(shared_from_this());
    for (int i = 0; i < BALLONS; ++i) {
        auto ballon = std::make_shared<Ballon>(
            [self] {
                if (auto s = self.lock()) s->endTweenBallon();
            },
            i < 5 ? -1 : i - 4);
        if (layer) layer->addChild(ballon);
        // Listed before it starts to move, so that its end callback finds the list filled.
        ballonsArray.push_back(ballon);
        ballon->startMove();
    }
}

void notificationWinGame::endTweenBallon() {
    if (isDisposed() || ballonsArray.empty()) return;
    // The front entry goes whichever balloon ended: the list serves as a countdown, and the
    // seventh call empties it. A call on a disposed notice or an empty list does nothing, so the
    // closing is not booked twice.
    ballonsArray.erase(ballonsArray.begin());
    if (!ballonsArray.empty()) return;
    auto g = grid();
    if (!g || !g->gameplayJuggler) return;
    std::weak_ptr<notificationWinGame> self = std::static_pointer_cast<notificationWinGame>(shared_from_this());
    g->gameplayJuggler->delayCall(
        [self] {
            if (auto s = self.lock(); s && !s->isDisposed()) s->hideNotification([self] {
                if (auto n = self.lock()) n->hideCallback();
            });
        },
        CLOSE_DELAY);
}

void notificationWinGame::hideCallback() {
    auto g = grid();
    removeFromParent(true);
    if (!g || !g->gameplayJuggler) return;
    g->gameplayJuggler->delayCall([] {
        if (auto board = Grid::currentInstance()) board->endGamePass();
    }, PASS_DELAY);
}

void notificationWinGame::dispose() {
    if (isDisposed()) return;
    // The list is emptied before the balloons are touched, and each one forgets its callback
    // before removal. A balloon's removal therefore cannot count down this notice and book its
    // closing.
    auto flying = std::move(ballonsArray);
    ballonsArray.clear();
    for (auto& ballon : flying) {
        ballon->forgetCallback();
        ballon->removeFromParent(true);
    }
    notification::dispose();
}

}  // namespace tozzle
