/*
 * Gives loading screens shared parts in two steps: an add method builds a part in the constructor,
 * and the matching layout method places it from updateView. The layout methods use their part
 * without a null check, so a screen may call only those whose part it has added. Sizes follow the
 * scale fixed at construction, while positions follow the current stage.
 */
#include "game/Common/Preloader/BasePreloader.h"

#include <algorithm>
#include <cmath>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "platform/display/ViewModeEvent.h"

namespace tozzle {

namespace {
// The fill's clip before the first progress report.
constexpr double START_CLIP_WIDTH = 10;
}  // namespace

BasePreloader::BasePreloader() {
    const ResourceSize& set = AppConfig::resourceSize();
    // A 1024 by 768 stage with a 2048 by 1536 set gives 768 / 1536 = 0.5, whichever way the stage
    // is turned.
    scale_ = std::min(AppConfig::stageWidth(), AppConfig::stageHeight()) / std::min(set.width(), set.height());
    // The call is virtual, so one listener here serves the layout of each subclass.
    addEventListener(platform::ViewModeEvent::VIEWMODE_CHANGE, [this](platform::Event&) { updateView(); });
}

void BasePreloader::setProgress(double) {}

std::shared_ptr<platform::Image> BasePreloader::image(const std::string& name) {
    return std::make_shared<platform::Image>(SceneTexture::get(name));
}

void BasePreloader::addBackdrop(const std::string& texture) {
    _backdrop = image(texture);
    addChild(_backdrop);
}

void BasePreloader::addGameLogo() {
    _gameLogo = image("logo/logo_game");
    _gameLogo->alignPivot();
    _gameLogo->setScale(scale_);
    addChild(_gameLogo);
}

void BasePreloader::addProgressBar() {
    auto background = image("logo/preloader_bg");
    _fill = image("logo/preloader_progress");
    _fillClip = std::make_shared<platform::Sprite>();
    _fillClip->addChild(_fill);
    // The fill's centre on the background's centre.
    _fillClip->setPosition((background->width() - _fill->width()) / 2, (background->height() - _fill->height()) / 2);
    _fillClip->setClipRect(platform::Rectangle{0, 0, START_CLIP_WIDTH, _fill->height()});
    _bar = std::make_shared<platform::Sprite>();
    _bar->addChild(background);
    _bar->addChild(_fillClip);
    _bar->setPivotX(background->width() / 2);
    _bar->setPivotY(background->height() / 2);
    _bar->setScale(scale_);
    addChild(_bar);
}

void BasePreloader::showBarProgress(double progress) {
    if (!_fillClip) return;
    // A ratio of 0.5 shows 0.6 of the fill. At 1 the clip is 1.1 fill widths, which cuts nothing
    // off.
    double q = std::min(progress, 1.0);
    _fillClip->setClipRect(platform::Rectangle{0, 0, _fill->width() * (q + 0.1), _fill->height()});
}

void BasePreloader::layoutBackdrop() {
    // A square on the longer side covers both orientations: a 1024 by 768 stage gives 1074, 25
    // past the left and right edges.
    double side = std::max(AppConfig::stageWidth(), AppConfig::stageHeight()) + 50;
    _backdrop->setWidth(side);
    _backdrop->setHeight(side);
    // The pivot is in unscaled texture pixels, so it comes from the texture and not from the
    // stretched width.
    _backdrop->setPivotX(_backdrop->texture()->width() / 2);
    _backdrop->setPivotY(_backdrop->texture()->height() / 2);
    _backdrop->setPosition(std::trunc(AppConfig::stageWidth() * 0.5), std::trunc(AppConfig::stageHeight() * 0.5));
}

void BasePreloader::layoutGameLogo() { _gameLogo->setPosition(AppConfig::stageWidth() / 2, AppConfig::stageHeight() / 2); }

void BasePreloader::layoutProgressBar() {
    // The pivot is the bar's centre: a bar 40 high on a stage of 768 has its centre at 688.
    _bar->setPosition(AppConfig::stageWidth() / 2, AppConfig::stageHeight() - 2 * _bar->height());
}

}  // namespace tozzle
