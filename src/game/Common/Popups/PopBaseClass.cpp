/*
 * Builds the frame that popups share and runs its showing and closing. init creates the backdrop,
 * content box, clouds and close button in that order, so later ones lie over earlier ones, and
 * subscribes to the view-mode event. Each such event goes through updateView to the layout, then
 * to showPopup; closePopup ends in PopupsManager. Fades run on the engine's shared juggler, and
 * the popup's old tweens are removed before a new fade starts.
 */
#include "game/Common/Popups/PopBaseClass.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Popups/PopupsManager.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "game/Common/Utils/ButtonSound.h"
#include "game/Services/SoundService.h"
#include "game/com/Log.h"
#include "platform/display/Engine.h"
#include "platform/display/Juggler.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/ViewModeEvent.h"

namespace tozzle {

namespace {
// Null when no engine is current; showing and closing then go without a fade.
platform::Juggler* sharedClock() {
    auto* engine = platform::Engine::current();
    return engine ? &engine->juggler() : nullptr;
}
// The stage's one touch flag, shared by all popups. The engine's stage, because a popup that
// was closed meanwhile is no longer on it.
void setStageTouchable(bool touchable) {
    if (auto* engine = platform::Engine::current()) engine->stage().setTouchable(touchable);
}
}  // namespace

PopBaseClass::PopBaseClass() : _openSound(SoundService::SND_CLICK_V1) {}

bool PopBaseClass::init(std::any data) {
    _data = std::move(data);
    const auto& set = AppConfig::resourceSize();
    const double stageW = AppConfig::stageWidth(), stageH = AppConfig::stageHeight();
    // The shorter sides are compared, so the factor is the same in both orientations: a 1024 x 768
    // stage with a 2048 x 1536 set gives 0.5.
    const double s = std::min(stageW, stageH) / std::min(set.width(), set.height());

    _bg = std::make_shared<platform::Image>(SceneTexture::get(_popBgPath));
    // A square on the longer side covers either orientation without resizing: a 1024 x 768 stage
    // gives 1074 each way.
    _bg->setWidth(std::max(stageW, stageH) + BACKDROP_OVERSIZE);
    _bg->setHeight(std::max(stageW, stageH) + BACKDROP_OVERSIZE);
    _bg->setPivotX(_bg->texture()->width() / 2);
    _bg->setPivotY(_bg->texture()->height() / 2);
    addChrome(_bg);

    _content = std::make_shared<platform::Sprite>();
    addChrome(_content);

    _leftCloud = std::make_shared<platform::Image>(SceneTexture::get("pop/cloud_left"));
    _leftCloud->setScale(s);
    addChrome(_leftCloud);

    _rightCloud = std::make_shared<platform::Image>(SceneTexture::get("pop/cloud_right"));
    // With the pivot on its right edge the cloud can be placed at the stage's width and reaches
    // inwards from there.
    _rightCloud->setPivotX(_rightCloud->texture()->width());
    _rightCloud->setScale(s);
    addChrome(_rightCloud);

    _btnClose = std::make_shared<CustomButton>(SceneTexture::get("pop/btn_exit"), "", nullptr, SoundService::SND_CLICK_V2);
    _btnClose->setPivotX(_btnClose->width() / 2);
    _btnClose->setPivotY(_btnClose->height() / 2);
    _btnClose->setScale(s);
    addChrome(_btnClose);
    placeChrome();

    listenToTouches(*_btnClose);
    addEventListener(platform::ViewModeEvent::VIEWMODE_CHANGE, [this](platform::Event& e) { updateView(e); });
    return true;
}

void PopBaseClass::updateView(platform::Event&) {
    Log::info(Log::DEFAULT, "Popup update view");
    // The layout comes before the fade, so the popup appears with its items already in place.
    configViewPosition();
    showPopup();
    ButtonSound::play(_openSound);
}

void PopBaseClass::listenToTouches(platform::DisplayObject& control) {
    listenTo(control, platform::TouchEvent::TOUCH,
             [this](platform::Event& e) { onTouch(static_cast<platform::TouchEvent&>(e)); });
}

// Items added here would miss the fitting of the content box. The chrome gets in through
// addChildAt, which is not overridden.
platform::DisplayObjectPtr PopBaseClass::addChild(platform::DisplayObjectPtr) {
    throw std::logic_error(ADD_CHILD_ERROR);
}

void PopBaseClass::onTouch(platform::TouchEvent& event) {
    if (event.currentTarget() == _btnClose.get() && event.getTouch(this, platform::TouchPhase::Ended)) closePopup();
}

void PopBaseClass::closePopup(bool now) {
    if (isDisposed()) return;
    auto* clock = sharedClock();
    // A fade-in still running would pull the alpha against the fade-out.
    if (clock) clock->removeTweens(weak());
    if (now || !clock) {
        PopupsManager::removeAndDispose(shared_from_this());
        return;
    }
    // A fade that outlives the popup (closed at once meanwhile) ends silently with it.
    clock->tween(shared_from_this(), FADE_TIME)
        ->fadeTo(0)
        .setOnComplete([weak = weak()] {
            if (auto self = weak.lock()) PopupsManager::removeAndDispose(self);
        });
}

void PopBaseClass::showPopup() {
    setAlpha(0);
    // Runs while the popup is transparent and the stage's touches are not yet switched off by this
    // call.
    beforeShowPopup();
    setStageTouchable(false);
    auto* clock = sharedClock();
    // Without a clock no delayed call would come, so the final state and afterShowPopup follow at
    // once.
    if (!clock) {
        setAlpha(1);
        afterShowPopup();
        return;
    }
    clock->removeTweens(weak());
    clock->tween(shared_from_this(), FADE_TIME)->fadeTo(1);
    // The touches come back when the fade's time is over, also when the popup was closed
    // in the meantime (its tween then ended silently).
    clock->delayCall([weak = weak()] {
        auto self = std::static_pointer_cast<PopBaseClass>(weak.lock());
        if (self && !self->isDisposed())
            self->afterShowPopup();
        else
            setStageTouchable(true);
    }, FADE_TIME);
}

void PopBaseClass::beforeShowPopup() {}

// An override has to call this or restore the touches itself, or the whole stage stays
// untouchable.
void PopBaseClass::afterShowPopup() { setStageTouchable(true); }

void PopBaseClass::placeChrome() {
    const double stageW = AppConfig::stageWidth(), stageH = AppConfig::stageHeight();
    _bg->setPosition(std::floor(stageW * 0.5), std::floor(stageH * 0.5));
    _leftCloud->setPosition(0, 0);
    _rightCloud->setPosition(stageW, 0);
    // On a stage 1024 wide, a cloud of 300 x 200 puts the button's centre at 904, 100.
    _btnClose->setPosition(stageW - CLOSE_X * _rightCloud->width(), CLOSE_Y * _rightCloud->height());
}

void PopBaseClass::configViewPosition() {
    placeChrome();
    const double stageW = AppConfig::stageWidth(), stageH = AppConfig::stageHeight();
    // Content that was shrunk for the last orientation may fit in this one, so the old scale is
    // dropped first.
    _content->setScale(1);
    // On a stage 1000 wide a box of 960 becomes 950, since 960 * 1.05 is 1008, while one of 900
    // stays. The result is written back to the field, so a subclass that wants its full box has to
    // set it again before each layout.
    if (_contentWidth * FIT_MARGIN > stageW) _contentWidth = stageW * FIT_SHARE;
    if (_contentHeight * FIT_MARGIN > stageH) _contentHeight = stageH * FIT_SHARE;
    // Measured in the content's own space. The smaller ratio wins: a box of 950 x 600 around items
    // of 1900 x 800 gives min(0.5, 0.75) = 0.5. Content is shrunk here but not enlarged.
    const auto bounds = _content->getBounds(_content.get());
    if (_contentWidth < bounds.width || _contentHeight < bounds.height)
        _content->setScale(std::min(_contentWidth / bounds.width, _contentHeight / bounds.height));
    _content->alignPivot();
    const double scale = _content->scaleX();
    // The offset is in content units, so 40 at scale 0.5 moves the centre by 20 on the stage.
    _content->setPosition(stageW * 0.5 + _contentMoveX * scale, stageH * 0.5 + _contentMoveY * scale);
}

void PopBaseClass::dispose() {
    if (isDisposed()) return;
    if (auto* clock = sharedClock()) clock->removeTweens(weak());
    platform::Sprite::dispose();
}

}  // namespace tozzle
