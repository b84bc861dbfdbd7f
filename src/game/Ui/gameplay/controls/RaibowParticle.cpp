/*
 * Builds a cloud of dots over one shared disc texture and hands each its radius and whether it
 * hovers; the dots then move by themselves.
 */
#include "game/Ui/gameplay/controls/RaibowParticle.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/Ui/gameplay/controls/RaibowParticleSample.h"
#include "platform/render/RenderBackend.h"

namespace tozzle {

RaibowParticle::RaibowParticle()
    : circleRadius(AppConfig::resourceSize().scaleFactorMultiplier(CIRCLE_RADIUS)) {
    circleTexture = createCircle();
    for (int i = 0; i < COUNT; ++i) {
        auto sample = std::make_shared<RaibowParticleSample>(circleRadius, circleTexture, i >= FALLING);
        allParticle.push_back(sample);
        addChild(sample);
    }
}

RaibowParticle::~RaibowParticle() = default;

platform::TexturePtr RaibowParticle::createCircle() const {
    if (!platform::RenderBackend::current() || circleRadius <= 0) return nullptr;
    // With r = 14 the square is 56 wide and the disc covers its upper left 28 by 28.
    const int side = static_cast<int>(4 * circleRadius);
    return platform::Texture::fromBitmap(
        platform::Texture::drawFilledCircle(side, side, circleRadius, circleRadius, circleRadius, 0xffffff, 1));
}

void RaibowParticle::dispose() {
    if (isDisposed()) return;
    allParticle.clear();
    platform::Sprite::dispose();
    // The texture goes last, after the base class has taken down the sprite whose dots draw it.
    if (circleTexture) circleTexture->dispose();
}

}  // namespace tozzle
