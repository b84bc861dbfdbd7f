/*
 * Moves one dot in an endless loop on the shared clock: a random first delay, a drift to a random
 * point, a jump back to the start and the next drift. The loop ends when dispose() or the
 * destructor takes its call and tween off that clock.
 */
#include "game/Ui/gameplay/controls/RaibowParticleSample.h"

#include "game/Common/Utils/MathUtils.h"
#include "platform/display/Engine.h"
#include "platform/display/Juggler.h"

namespace tozzle {

RaibowParticleSample::RaibowParticleSample(double circleRadius, platform::TexturePtr texture, bool local)
    : _circleRadius(circleRadius), _local(local) {
    const double r = _circleRadius;
    _initX = 2 * r;
    // Spreads the starts from 6r down to -6r; with r = 10 that is 60 to -60.
    _initY = 6 * r - 12 * r * MathUtils::randomFraction();
    if (texture) {
        img_ = std::make_shared<platform::Image>(texture);
        addChild(img_);
        setPivotX(img_->width() / 2);
        setPivotY(img_->height() / 2);
    }
    setPosition(_initX, _initY);
    // Out of step with the others from the start.
    const double delay = MathUtils::randomFraction();
    // The call holds the sparkle by plain pointer: dispose() and the destructor cancel it.
    if (auto* engine = platform::Engine::current()) _firstMove = engine->juggler().delayCall([this] { move(); }, delay);
}

RaibowParticleSample::~RaibowParticleSample() {
    _firstMove.cancel();
    if (_tw)
        if (auto* engine = platform::Engine::current()) engine->juggler().remove(_tw);
}

bool RaibowParticleSample::isDrifting() const {
    auto* engine = platform::Engine::current();
    // The tween is kept after it ends, so the clock is asked whether it is still running.
    return _tw && engine && engine->juggler().contains(_tw);
}

void RaibowParticleSample::move() {
    auto* engine = platform::Engine::current();
    if (isDisposed() || !engine) return;
    const double r = _circleRadius;
    setAlpha(MathUtils::randomFraction());
    setScale(0.5 + MathUtils::randomFraction());
    const double toX = _initX + 3 * r * MathUtils::randomFraction();
    const double u4 = MathUtils::randomFraction();
    // With r = 10 a hovering dot ends between 5 below and 15 above its start, a falling one 20 to
    // 40 below.
    const double toY = _local ? _initY + r / 2 - 2 * r * u4 : _initY + 2 * r + 2 * r * u4;
    if (_tw) engine->juggler().remove(_tw);
    _tw = engine->juggler().tween(std::static_pointer_cast<RaibowParticleSample>(shared_from_this()), DRIFT_TIME);
    _tw->moveTo(toX, toY).scaleTo(1);
    // Goes back to the start before move(), which draws fresh random values, so no two rounds need
    // match.
    _tw->setOnComplete([this] {
        setPosition(_initX, _initY);
        move();
    });
}

void RaibowParticleSample::dispose() {
    if (isDisposed()) return;
    // What runs on the shared clock would otherwise outlive the panel that owns the meter.
    _firstMove.cancel();
    if (_tw) {
        if (auto* engine = platform::Engine::current()) engine->juggler().remove(_tw);
        _tw.reset();
    }
    platform::Sprite::dispose();
}

}  // namespace tozzle
