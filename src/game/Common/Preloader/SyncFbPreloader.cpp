/*
 * Uses two of the base's parts and keeps its empty setProgress, so progress reports change
 * nothing.
 */
#include "game/Common/Preloader/SyncFbPreloader.h"

namespace tozzle {

SyncFbPreloader::SyncFbPreloader() {
    addBackdrop("logo/logo_vemmo_bg");
    addGameLogo();
}

void SyncFbPreloader::updateView() {
    layoutBackdrop();
    layoutGameLogo();
}

}  // namespace tozzle
