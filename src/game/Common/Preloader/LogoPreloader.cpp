/*
 * Combines the three shared parts with a second logo whose place depends on the bar, so updateView
 * lays out the bar first.
 */
#include "game/Common/Preloader/LogoPreloader.h"

namespace tozzle {

LogoPreloader::LogoPreloader() {
    addBackdrop("logo/logo_vemmo_bg");
    addGameLogo();
    addProgressBar();
    _makerLogo = image("logo/logo_vemmo");
    _makerLogo->setPivotX(_makerLogo->width() / 2);
    // A pivot at the bottom middle makes the position below set the logo's lower edge.
    _makerLogo->setPivotY(_makerLogo->height());
    _makerLogo->setScale(scale_);
    addChild(_makerLogo);
}

void LogoPreloader::setProgress(double progress) { showBarProgress(progress); }

void LogoPreloader::updateView() {
    layoutBackdrop();
    layoutGameLogo();
    layoutProgressBar();
    _makerLogo->setPosition(_bar->x(), _bar->y() - 1.5 * _bar->height());
}

}  // namespace tozzle
