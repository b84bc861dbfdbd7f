#pragma once
// The line blaster effect: from its cell two arrows fly out in opposite directions along a
// row or a column, on the board's clock. Each arrow sweeps the line in half-cell steps, so no
// target is skipped however far it moves in one update; every killable item it reaches is
// hidden with the reason "blaster" and the blasters among them fire in turn. When both
// arrows are done (their flight ended, or nothing of the line is left standing) the effect
// removes itself, leaves the resolver's list of running effects and resumes the pass.
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tween.h"

namespace tozzle {

class GridElement;

class blasterCross : public platform::Sprite {
public:
    static constexpr double FLIGHT = 3000;  // board units each arrow flies

    explicit blasterCross(GridElement* cell);
    ~blasterCross() override;

    GridElement* crossTarget;
    platform::SpritePtr arrowContayner_1, arrowContayner_2;
    platform::ImagePtr arrowLineLeft, arrowLineRight, arrowImageLeft, arrowImageRight;
    double arrowSpeed = 2;  // seconds of flight
    double stepRecheck;     // half a cell: the spacing of the examined positions
    double prevValor = 0;   // the last examined end of the sweep, shared by both arrows
    std::vector<GridElement*> killTargets;
    std::vector<platform::Sprite*> tmp;  // the arrows that are done

    // Starts the effect; it may end inside this call.
    void init();
    virtual void placeArrows() {}
    void tweenArrow(const platform::SpritePtr& arrow, double toX, double toY);
    // True while one of the targets is still visible.
    bool ifAllKilled() const;
    void checkDistanceVert(platform::Sprite& arrow);
    void checkDistanceHor(platform::Sprite& arrow);
    void dispose() override;

protected:
    virtual bool isHorizontal() const = 0;
    virtual std::vector<GridElement*> getKilltargets() = 0;
    // Every cell but its own whose item is visible, killable, in view, not transforming and
    // passes `onLine`.
    std::vector<GridElement*> collectTargets(const std::function<bool(const GridElement&)>& onLine) const;
    double headWidth() const { return arrowImageLeft ? arrowImageLeft->width() : 0; }
    double startX() const;

private:
    void build();
    double probe(const platform::Sprite& arrow) const;
    void examine(double position);
    void arrowDone(platform::Sprite* arrow);
    void finish();

    std::vector<std::shared_ptr<platform::Tween>> tweens_;
    bool finished_ = false;
};

}  // namespace tozzle
