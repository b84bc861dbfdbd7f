#pragma once
// What the bomb and the colour bomb share: their landings are one delayed call on the
// board's clock, and the effect ends once: it leaves the effects layer, unregisters from
// the running blasters and resumes the resolution pass.
#include "platform/display/DelayedCall.h"
#include "platform/display/Sprite.h"

namespace tozzle {

class LandingBlaster : public platform::Sprite {
public:
    void dispose() override;

protected:
    // Ends the effect (once) and resumes the pass; safe when the effect frees itself.
    void finish();

    platform::DelayedCallHandle landing_;
    bool finished_ = false;
};

}  // namespace tozzle
