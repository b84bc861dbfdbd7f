#pragma once
// The sparkle cloud on the score meter's fill edge: 30 drifting dots, the first 10 falling,
// the other 20 hovering, all drawn from one white disc texture made at run time.
#include <memory>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"

namespace tozzle {

class RaibowParticleSample;

class RaibowParticle : public platform::Sprite {
public:
    static constexpr double CIRCLE_RADIUS = 14;  // design units
    static constexpr int FALLING = 10;
    static constexpr int COUNT = 30;

    RaibowParticle();
    ~RaibowParticle() override;

    // A white opaque disc of radius r centred at (r, r) in a transparent square of side 4r;
    // none without a renderer.
    platform::TexturePtr createCircle() const;

    double circleRadius;
    platform::TexturePtr circleTexture;
    std::vector<std::shared_ptr<RaibowParticleSample>> allParticle;

    void dispose() override;
};

}  // namespace tozzle
