/*
 * Builds the picture, logo and two buttons once, then lays them out on each view-mode event;
 * before the first such event they have pivots but no positions of their own. The connected state
 * is stored nowhere but in the Connect button's visibility, which the touch handler reads to
 * choose a callback.
 */
#include "game/Ui/map/SplashMenu.h"

#include <cmath>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "game/Services/Locale.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/ViewMode.h"
#include "platform/display/ViewModeEvent.h"

namespace tozzle {

namespace {
// A button whose pivot is the middle of its bottom edge.
std::shared_ptr<CustomButton> bottomPivoted(const char* texture, const char* textKey) {
    auto button = std::make_shared<CustomButton>(SceneTexture::get(texture), Locale::getText(textKey));
    button->setPivotX(button->width() / 2);
    button->setPivotY(button->height());
    return button;
}
}  // namespace

SplashMenu::SplashMenu() {
    _background = std::make_shared<platform::Image>(SceneTexture::get("splash/splah_bg"));
    _background->setPivotX(_background->width() / 2);
    _background->setPivotY(_background->height() / 2);
    _background->setScale(BACKGROUND_SCALE);
    addChild(_background);

    _logo = std::make_shared<platform::Image>(SceneTexture::get("splash/logo_game"));
    _logo->setPivotX(_logo->width() / 2);
    _logo->setPivotY(0);
    addChild(_logo);

    _btnPlay = bottomPivoted("splash/play_game_button", "splashMenu/but_play");
    addChild(_btnPlay);
    _btnConnect = bottomPivoted("splash/connect_game_button", "splashMenu/but_connect");
    addChild(_btnConnect);

    addEventListener(platform::ViewModeEvent::VIEWMODE_CHANGE,
                     [this](platform::Event& e) { updateView(platform::viewModeOf(e)); });
    addEventListener(platform::TouchEvent::TOUCH,
                     [this](platform::Event& e) { onTouch(static_cast<platform::TouchEvent&>(e)); });
}

bool SplashMenu::isConnected() const { return !_btnConnect->visible(); }

void SplashMenu::setIsConnected(bool connected) { _btnConnect->setVisible(!connected); }

void SplashMenu::updateView(const std::string& viewMode) {
    // The menu's origin is the middle of the stage, so y() doubles as half the stage height in the
    // lines below and must be set before them. With a stage 1000 high, y() is 500: the logo's top
    // lands at -475, 25 below the stage top, and the Connect button's bottom at 425, 75 above the
    // stage bottom.
    setPosition(std::trunc(AppConfig::stageWidth() * 0.5), std::trunc(AppConfig::stageHeight() * 0.5));
    _logo->setScale(viewMode == platform::ViewMode::PORTRAIT ? LOGO_SCALE_PORTRAIT : LOGO_SCALE_LANDSCAPE);
    _logo->setPosition(0, -std::trunc(y() * 0.95));
    _btnConnect->setPosition(0, std::trunc(y() * 0.85));
    // The Play button keeps its place when the Connect button is hidden.
    _btnPlay->setPosition(0, std::trunc(_btnConnect->y() - _btnConnect->height() * 1.1));
}

void SplashMenu::onTouch(platform::TouchEvent& event) {
    // A hidden Connect button must not act, so its visibility is tested before the touch.
    if (_btnConnect->visible() && event.getTouch(_btnConnect.get(), platform::TouchPhase::Ended)) {
        if (onConnect) onConnect();
    } else if (event.getTouch(_btnPlay.get(), platform::TouchPhase::Ended)) {
        // Taken by reference, so the callback is not copied; an unset one is skipped.
        auto& play = isConnected() ? onPlay : onPlayGuest;
        if (play) play();
    }
}

}  // namespace tozzle
