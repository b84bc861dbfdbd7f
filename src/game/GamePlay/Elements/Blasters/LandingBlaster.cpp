/*
 * Ends a landing effect: the teardown runs once behind finished_, while unregistering and
 * restarting the pass happen on every finish() call.
 */
#include "game/GamePlay/Elements/Blasters/LandingBlaster.h"

#include "game/GamePlay/Actions/Destroy.h"

namespace tozzle {

void LandingBlaster::finish() {
    auto keep = shared_from_this();
    if (!finished_) {
        finished_ = true;
        landing_.cancel();
        removeFromParent(true);
    }
    Destroy::removeBlaster(this);
    Destroy::start();
}

void LandingBlaster::dispose() {
    landing_.cancel();
    platform::Sprite::dispose();
}

}  // namespace tozzle
