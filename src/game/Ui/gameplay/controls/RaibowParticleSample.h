#pragma once
// One sparkle of the score meter's cloud: a dot that drifts for 2 s from its home, jumps
// back and drifts again, for ever. Falling sparkles drift 2r to 4r down, hovering ones
// around their home. The drifts run on the engine's shared clock, so dispose() takes them
// (and the pending first drift) off it.
#include <memory>

#include "platform/display/DelayedCall.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tween.h"

namespace tozzle {

class RaibowParticleSample : public platform::Sprite {
public:
    static constexpr double DRIFT_TIME = 2;

    // `local`: true for the hovering kind. The first drift starts after a random delay.
    RaibowParticleSample(double circleRadius, platform::TexturePtr texture, bool local);
    ~RaibowParticleSample() override;

    // One drift from the home, with new random values.
    void move();

    double initX() const { return _initX; }
    double initY() const { return _initY; }
    bool isDrifting() const;

    void dispose() override;

private:
    double _circleRadius;
    bool _local;
    double _initX, _initY;
    std::shared_ptr<platform::Tween> _tw;
    platform::DelayedCallHandle _firstMove;
    platform::ImagePtr img_;
};

}  // namespace tozzle
