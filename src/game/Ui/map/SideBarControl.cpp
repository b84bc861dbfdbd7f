/*
 * Runs the sliding side bar with its menu, sound switches and quit confirmation. The bar's origin
 * is the panel's right edge at mid-height: contents lie between x -_openW and 0, off the stage
 * while x is 0, and opening slides the whole bar to x _openW. _isOpen tells which way it was last
 * sent, and a non-null _slide means it is still moving; both gate openBar and closeBar. The touch
 * handlers choose their action by AppConfig::currentPlace, as the labels set in openBar do.
 */
#include "game/Ui/map/SideBarControl.h"

#include <algorithm>
#include <cmath>

#include "game/ActionsFlow.h"
#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Popups/ConnectFailedNotification.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "game/GamePlay/Grid.h"
#include "game/Services/FacebookService.h"
#include "game/Services/Locale.h"
#include "game/Services/NetMonitorService.h"
#include "game/Services/SoundService.h"
#include "game/Ui/map/ExitConfirm.h"
#include "platform/display/Engine.h"
#include "platform/display/Juggler.h"
#include "platform/display/Texture.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/Tween.h"
#include "platform/display/ViewModeEvent.h"

namespace tozzle {

namespace {
int units(double designUnits) { return AppConfig::resourceSize().scaleFactorMultiplier(designUnits); }

std::string onOff(bool on) { return on ? "on" : "off"; }

// An image that shows no touch of its own.
platform::ImagePtr decoration(const std::string& texture) {
    auto image = std::make_shared<platform::Image>(SceneTexture::get(texture));
    image->setTouchable(false);
    return image;
}

std::shared_ptr<CustomButton> tab(const std::string& texture) {
    auto button = std::make_shared<CustomButton>(SceneTexture::get(texture));
    button->setScaleWhenDown(1);
    button->setPivotX(0);
    // The pivot is the bottom-left corner, so layoutEdges can stand the tab on the stage's lower
    // edge.
    button->setPivotY(button->height());
    return button;
}

void setPicture(CustomButton& button, const std::string& texture) {
    auto picture = SceneTexture::get(texture);
    // Both states get the same picture, or a press would bring back the previous one.
    button.setUpState(picture);
    button.setDownState(picture);
}
}  // namespace

SideBarControl::SideBarControl() : _openW(units(OPEN_WIDTH)) {
    _tabOn = tab("pop/side_bar/btn_setting0_on");
    _tabOff = tab("pop/side_bar/btn_setting0_off");
    addChild(_tabOn);
    addChild(_tabOff);

    _cloudTop = decoration("pop/side_bar/cloud_border0");
    _cloudBottom = decoration("pop/side_bar/cloud_border0");
    _cloudBottom->setScaleY(-1);
    _shadow = decoration("pop/side_bar/glow_shadow");
    addChild(_shadow);
    addChild(_cloudTop);
    addChild(_cloudBottom);

    centerContayner = std::make_shared<platform::Sprite>();
    _logo = decoration("logo/logo_game");
    centerContayner->addChild(_logo);
    _btnConnect = std::make_shared<CustomButton>(SceneTexture::get("pop/btn_0"));
    _btnBack = std::make_shared<CustomButton>(SceneTexture::get("pop/btn_0"));
    centerContayner->addChild(_btnConnect);
    centerContayner->addChild(_btnBack);
    addChild(centerContayner);

    auto& sound = SoundService::getInstance();
    _btnSound = std::make_shared<CustomButton>(SceneTexture::get("pop/side_bar/sound_button_" + onOff(sound.soundOn())));
    _btnMusic = std::make_shared<CustomButton>(SceneTexture::get("pop/side_bar/music_button_" + onOff(sound.musicOn())));
    addChild(_btnSound);
    addChild(_btnMusic);

    // The dimmer is added to the bar's parent, not to the bar, so it does not slide along. It
    // therefore needs its own touch listener and its own removal in dispose. openBar stretches it
    // to the stage.
    _dim = std::make_shared<platform::Quad>(1, 1, 0x000000);
    _dim->addEventListener(platform::TouchEvent::TOUCH, [this](platform::Event& e) {
        if (static_cast<platform::TouchEvent&>(e).getTouch(_dim.get(), platform::TouchPhase::Ended)) closeBar();
    });

    // Forced closing touches the tabs, clouds, shadow, dimmer and menu, so it has to follow their
    // creation. It also returns before shared_from_this, which cannot be used in a constructor.
    closeBar(true);
    addEventListener(platform::ViewModeEvent::VIEWMODE_CHANGE, [this](platform::Event&) { updateView(); });
    addEventListener(platform::TouchEvent::TOUCH,
                     [this](platform::Event& e) { onTouch(static_cast<platform::TouchEvent&>(e)); });
}

double SideBarControl::maxW() { return std::max(AppConfig::stageWidth(), AppConfig::stageHeight()); }

std::shared_ptr<platform::Tween> SideBarControl::tweenOf(const platform::DisplayObjectPtr& target, double time) {
    auto* engine = platform::Engine::current();
    // Without an engine the result is null: the fades are skipped, and openBar and closeBar set
    // the final x at once.
    if (!engine) return nullptr;
    return engine->juggler().tween(target, time);
}

void SideBarControl::stopTweens() {
    auto* engine = platform::Engine::current();
    if (!engine) return;
    auto& juggler = engine->juggler();
    juggler.removeTweens(weak_from_this());  // none yet while the bar is being made
    juggler.removeTweens(_tabOn);
    juggler.removeTweens(_tabOff);
    juggler.removeTweens(_dim);
    // A slide left set here would make canOpen and closeBar take the bar for a moving one.
    _slide.reset();
}

bool SideBarControl::canOpen() const {
    auto grid = Grid::currentInstance();
    // _isOpen turns false as soon as closing starts, so the position and the slide are checked
    // too; otherwise a tap could reopen the bar halfway through its closing. A board whose
    // END_GAME is set also keeps it shut.
    return !(grid && grid->END_GAME) && !_isOpen && x() == 0 && !_slide;
}

void SideBarControl::openBar() {
    if (!canOpen()) return;
    _isOpen = true;
    // updateView shuts the bar without dropping its panel picture, so an old one, scaled for the
    // former stage, may still be here.
    if (_contaynerBg) _contaynerBg->removeFromParent(true);
    _contaynerBg.reset();
    setDecorationsVisible(true);

    // The middle half of the panel picture, as tall as the stage's longer side.
    auto picture = SceneTexture::get("pop/pop_gr0");
    const double pw = picture->width(), ph = picture->height();
    _contaynerBg = std::make_shared<platform::Image>(
        platform::Texture::fromRegion(picture, {std::trunc(pw / 4), 0, std::trunc(pw / 2), ph}));
    _contaynerBg->setPivotX(_contaynerBg->width());
    _contaynerBg->setPivotY(_contaynerBg->height() / 2);
    _contaynerBg->setScale(maxW() / _contaynerBg->height());
    // Just above the tabs and below the shadow, clouds and menu, which were added after them.
    addChildAt(_contaynerBg, getChildIndex(_tabOff.get()) + 1);

    // These labels must agree with onUpperButton and onLowerButton. _btnConnect is the upper
    // button and _btnBack the lower, so at place 0 it is _btnBack that connects and disconnects.
    const int place = AppConfig::currentPlace();
    if (place == 0) {
        _btnConnect->setText(Locale::getText("sideBar/but_menu"));
        const bool loggedIn = FacebookService::getInstance().fbApi()->isLoggedIn();
        _btnBack->setText(Locale::getText(loggedIn ? "sideBar/but_disconnect" : "sideBar/but_connect"));
    } else if (place == 1) {
        _btnConnect->setText(Locale::getText("sideBar/but_menu"));
        _btnBack->setText(Locale::getText("sideBar/but_back_map"));
    } else {
        _btnConnect->setText(Locale::getText("sideBar/but_quit"));
        _btnBack->setText(Locale::getText("sideBar/but_back_game"));
    }
    const double top = -std::trunc(AppConfig::stageHeight() / 2), centre = -_openW / 2;
    // The width includes the current scale, so it is reset before measuring. With a target of 500
    // and a logo of 600, a second opening would otherwise measure 500 and set the scale to 1
    // instead of about 0.83.
    _logo->setScale(1);
    _logo->setScale((_openW - units(50)) / _logo->width());
    _logo->setPosition(centre - _logo->width() / 2, top + units(80));
    _btnConnect->setPosition(centre - _btnConnect->width() / 2, _logo->y() + _logo->height() + units(60));
    _btnBack->setPosition(_btnConnect->x(), _btnConnect->y() + _btnConnect->height() + units(40));
    for (auto* part : {static_cast<platform::DisplayObject*>(_logo.get()), static_cast<platform::DisplayObject*>(_btnConnect.get()),
                       static_cast<platform::DisplayObject*>(_btnBack.get())})
        part->setVisible(true);

    // Taken as the remainder, so that an odd height is not cut short: 1001 gives a top of -500 and
    // a bottom of 501.
    const double bottom = AppConfig::stageHeight() - std::trunc(AppConfig::stageHeight() / 2);
    _btnSound->setPosition(_btnConnect->x(), bottom - units(60) - _btnSound->height());
    _btnMusic->setPosition(_btnConnect->x() + _btnConnect->width() - _btnMusic->width(), _btnSound->y());
    _btnSound->setVisible(true);
    _btnMusic->setVisible(true);

    _dim->setWidth(AppConfig::stageWidth());
    _dim->setHeight(AppConfig::stageHeight());
    _dim->setAlpha(0);
    // Inserting at the bar's own index puts the dimmer directly beneath the bar and above the
    // siblings that were below it.
    if (!_dim->parent() && parent()) parent()->addChildAt(_dim, parent()->getChildIndex(this));
    if (auto t = tweenOf(_dim, FADE_TIME)) t->fadeTo(DIM_ALPHA);
    if (auto t = tweenOf(_tabOn, FADE_TIME)) t->fadeTo(1);
    if (auto t = tweenOf(_tabOff, FADE_TIME)) t->fadeTo(0);
    _slide = tweenOf(shared_from_this(), SLIDE_TIME);
    if (_slide) {
        _slide->setTransition(platform::Transitions::EASE_IN_OUT);
        _slide->animate(platform::Tween::Property::X, _openW);
        _slide->setOnComplete([this] { _slide.reset(); });
    } else {
        setX(_openW);
    }
}

// Closes a fully open bar with a slide, or with force puts any bar into the closed state at once.
// The quit confirmation goes in either case, even when the close is refused. An unforced call on a
// shut or moving bar hides just the shadow besides, which makes repeated closes harmless to a
// slide under way.
void SideBarControl::closeBar(bool force) {
    removeExitConfirm();
    if (!force && (!_isOpen || x() != _openW || _slide)) {
        _shadow->setVisible(false);
        return;
    }
    _isOpen = false;
    if (force) {
        stopTweens();
        setX(0);
        _tabOn->setAlpha(0);
        _tabOff->setAlpha(1);
        setDecorationsVisible(false);
        onCloseComplete();
        return;
    }
    _slide = tweenOf(shared_from_this(), SLIDE_TIME);
    if (auto t = tweenOf(_tabOn, FADE_TIME)) t->fadeTo(0);
    if (auto t = tweenOf(_tabOff, FADE_TIME)) t->fadeTo(1);
    if (auto t = tweenOf(_dim, FADE_TIME)) t->fadeTo(0);
    if (!_slide) {
        setX(0);
        return onCloseComplete();
    }
    _slide->setTransition(platform::Transitions::EASE_IN_OUT);
    _slide->animate(platform::Tween::Property::X, 0);
    // The panel and menu stay visible until the slide has ended. The handler holds a plain this,
    // so dispose has to stop the tweens first.
    _slide->setOnComplete([this] {
        _slide.reset();
        onCloseComplete();
    });
}

void SideBarControl::onCloseComplete() {
    if (_contaynerBg) _contaynerBg->removeFromParent(true);
    _contaynerBg.reset();
    // The dimmer is taken off without being disposed, unlike the panel picture, because the next
    // opening uses it again.
    _dim->removeFromParent();
    setDecorationsVisible(false);
    for (auto* part : {static_cast<platform::DisplayObject*>(_logo.get()), static_cast<platform::DisplayObject*>(_btnConnect.get()),
                       static_cast<platform::DisplayObject*>(_btnBack.get()), static_cast<platform::DisplayObject*>(_btnSound.get()),
                       static_cast<platform::DisplayObject*>(_btnMusic.get())})
        part->setVisible(false);
}

void SideBarControl::openExitConfirmation() {
    if (_exitConfirm) return;
    // A refused opening still makes the confirmation: in an open bar it shows at once, in a
    // bar kept shut by a decided level end the next close removes it unseen.
    openBar();
    // This must follow openBar, which turns the sound and music buttons visible; the confirmation
    // then hides them.
    showExitConfirm();
}

void SideBarControl::showExitConfirm() {
    showMenu(false);
    _exitConfirm = std::make_shared<ExitConfirm>(*this, _openW);
    addChild(_exitConfirm);
}

// The two switches are children of the bar itself, not of centerContayner, so they are set one by
// one.
void SideBarControl::showMenu(bool shown) {
    centerContayner->setVisible(shown);
    _btnSound->setVisible(shown);
    _btnMusic->setVisible(shown);
}

void SideBarControl::removeExitConfirm() {
    if (!_exitConfirm) return;
    showMenu(true);
    // Forgotten first, so that a removal from inside its own button (the exit's end of the
    // level closing the bar) and the one after it dispose it once.
    auto confirm = std::move(_exitConfirm);
    confirm->removeFromParent(true);
}

void SideBarControl::onExitConfirmed() {
    // The confirmation lives until its button's handler has returned.
    auto keep = _exitConfirm;
    // Leaving the level may already close the bar. The closeBar below then finds it moving or shut
    // and is refused, and removeExitConfirm returns at once when the confirmation has gone.
    ActionsFlow::getInstance().exitGamePlay();
    showMenu(true);
    closeBar();
    removeExitConfirm();
}

void SideBarControl::onExitCancelled() {
    auto keep = _exitConfirm;
    showMenu(true);
    // closeBar takes the confirmation away itself; keep holds the object until this handler
    // returns.
    closeBar();
    removeExitConfirm();
}

void SideBarControl::updateLabelIcon() {
    // Place 0 has its own set of pictures; the others share set "1".
    const std::string s = AppConfig::currentPlace() == 0 ? "0" : "1";
    setPicture(*_tabOn, "pop/side_bar/btn_setting" + s + "_on");
    setPicture(*_tabOff, "pop/side_bar/btn_setting" + s + "_off");
    _cloudTop->setTexture(SceneTexture::get("pop/side_bar/cloud_border" + s));
    _cloudBottom->setTexture(SceneTexture::get("pop/side_bar/cloud_border" + s));
}

void SideBarControl::setDecorationsVisible(bool visible) {
    _cloudTop->setVisible(visible);
    _cloudBottom->setVisible(visible);
    _shadow->setVisible(visible);
}

void SideBarControl::showSwitchState() {
    auto& sound = SoundService::getInstance();
    setPicture(*_btnSound, "pop/side_bar/sound_button_" + onOff(sound.soundOn()));
    setPicture(*_btnMusic, "pop/side_bar/music_button_" + onOff(sound.musicOn()));
}

void SideBarControl::onTouch(platform::TouchEvent& event) {
    auto endsOn = [&](const platform::DisplayObjectPtr& target) {
        // This tests the target's own flag, not its parent's. Hiding centerContayner leaves its
        // buttons' flags true, which is why their branches check the container as well.
        return target->visible() && event.getTouch(target.get(), platform::TouchPhase::Ended) != nullptr;
    };
    auto& sound = SoundService::getInstance();
    if (endsOn(_tabOn) || endsOn(_tabOff)) {
        // A tap on either tab toggles the bar, since the two stand in the same spot and
        // cross-fade.
        _isOpen ? closeBar() : openBar();
    } else if (endsOn(_btnSound)) {
        sound.setSoundOn(!sound.soundOn());
        showSwitchState();
    } else if (endsOn(_btnMusic)) {
        sound.setMusicOn(!sound.musicOn());
        showSwitchState();
    } else if (centerContayner->visible() && endsOn(_btnConnect)) {
        onUpperButton();
    } else if (centerContayner->visible() && endsOn(_btnBack)) {
        onLowerButton();
    }
}

void SideBarControl::onUpperButton() {
    switch (AppConfig::currentPlace()) {
        case 0: closeBar(); break;
        case 1:
            ActionsFlow::getInstance().backTo();
            closeBar();
            break;
        // The bar stays open here, because the confirmation takes the menu's place inside it.
        default: showExitConfirm(); break;
    }
}

void SideBarControl::onLowerButton() {
    // Away from place 0 the lower button does nothing but close the bar, which is what returns the
    // player to the map or the level.
    if (AppConfig::currentPlace() == 0) {
        IFacebook& fb = *FacebookService::getInstance().fbApi();
        if (fb.isLoggedIn()) fb.logOut();
        else ActionsFlow::getInstance().onConnectFB();  // the social network's init, or the notice offline
    }
    closeBar();
}

// Fits the bar to a new stage size by snapping it shut, even in the middle of a slide. Tweens stop
// first, or a running slide would go on moving the x set here. The dimmer comes off because its
// size belongs to the old stage; openBar measures it again.
void SideBarControl::updateView() {
    stopTweens();
    setPosition(0, std::trunc(AppConfig::stageHeight() / 2));
    _isOpen = false;
    _dim->removeFromParent();
    // Closed: the "off" tab shows.
    _tabOn->setAlpha(0);
    _tabOff->setAlpha(1);
    layoutEdges();
    removeExitConfirm();
}

void SideBarControl::layoutEdges() {
    const double h = AppConfig::stageHeight(), top = -std::trunc(h / 2), bottom = h + top;
    _tabOn->setPosition(0, bottom);
    _tabOff->setPosition(0, bottom);
    _cloudTop->setPosition(-_openW, top);
    _cloudTop->setWidth(_openW);
    // This cloud is flipped by its negative vertical scale, so from the bottom edge it reaches
    // upwards.
    _cloudBottom->setPosition(-_openW, bottom);
    _cloudBottom->setWidth(_openW);
    // Half as tall again as the stage and centred on y 0: for a height of 1000 it runs from -750
    // to 750, past both edges. The height is set first because the position is taken from it.
    _shadow->setHeight(h * 1.5);
    _shadow->setPosition(0, -_shadow->height() / 2);
}

void SideBarControl::dispose() {
    stopTweens();
    // The dimmer hangs on the bar's parent, so disposing the bar's own children would not reach
    // it.
    _dim->removeFromParent(true);
    Sprite::dispose();
}

}  // namespace tozzle
