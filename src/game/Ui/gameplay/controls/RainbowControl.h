#pragma once
// The score meter of the score panel: an arc in three equal segments, one per star interval,
// filled from the left as the shown score grows, with marks at the two segment borders and a
// sparkle cloud that rides on the fill's edge while the score moves. The panel shows, places
// and turns it; the meter does not lay itself out.
//
// Its fades run on the engine's shared clock (as do the sparkles' drifts), so dispose() takes
// them off it.
#include <array>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tween.h"

namespace tozzle {

class RaibowParticle;

class RainbowControl : public platform::Sprite {
public:
    static constexpr double FADE_TIME = 0.2;
    static constexpr double FADE_OUT_DELAY = 2;
    static constexpr double SEGMENT = 0.33;  // one star interval of the gauge

    RainbowControl();
    ~RainbowControl() override;

    // Shows `points` against the level's three ascending thresholds.
    void setProgress(double points, const std::vector<double>& thresholds);

    // The fill for points against thresholds, 0 to 1. Missing thresholds count as the last
    // one given (none: an empty gauge); an interval of no width counts as passed once the
    // points lie beyond it, so no threshold ever divides by zero.
    static double fillFor(double points, const std::vector<double>& thresholds);
    // The fill edge's path, design units in the meter's coordinates, by fill in hundredths.
    static platform::Point pathPoint(int index);

    double fill() const { return fill_; }
    const std::shared_ptr<RaibowParticle>& particle() const { return _particle; }
    const platform::ImagePtr& progressImage() const { return _prgImg; }
    const platform::ImagePtr& separator(int i) const { return i == 0 ? _sep0 : _sep1; }

    void dispose() override;

private:
    platform::ImagePtr _bgImg, _prgImg, _sep0, _sep1;
    std::shared_ptr<RaibowParticle> _particle;
    bool _init = false;
    double fill_ = 0;
    std::vector<std::weak_ptr<platform::Tween>> fades_;
};

}  // namespace tozzle
