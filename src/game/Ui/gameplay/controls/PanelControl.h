#pragma once
// The level's score panel: the moves left, the score counting up towards the points earned,
// the score meter with three stars lit at the level's thresholds, and the goal icon with the
// count still to reach. A horizontal strip along the top in portrait, a vertical strip along
// the left in landscape. It plays an intro when the level starts and celebrates each star
// with a big star that grows in the middle of the screen and flies onto its place.
//
// The intro, the star animations and their sparkles run on the panel's own clock; the count
// steps are delayed calls on the shared clock, which dispose() cancels. The front layer
// creates, scales, places and frees the panel; the board feeds it the model's values.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DelayedCall.h"
#include "platform/display/Event.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tween.h"

namespace tozzle {

class RainbowControl;

class PanelControl : public platform::Sprite {
public:
    static constexpr int SCORE_STEP = 20;        // points a count step adds
    static constexpr double STEP_DELAY = 0.1;    // seconds between count steps
    static constexpr double STAR_ROTATION = 0.5; // radians, star 1's turn

    PanelControl();
    ~PanelControl() override;

    void setMoves(int moves);
    void setGoal(int count);
    // 0 points, 1 walls, 2 grass, 3 keys, 4 trees.
    void initGloalType(int type);
    void setProgress(double points, const std::vector<std::string>& thresholds);
    // The intro; runs once.
    void initAnim();
    // The layout for the view mode the event carries.
    void updateView(platform::Event& event);

    int _scoreStar = 0;  // stars earned so far; the next star to earn has this index

    // ---- for the layers around it and for tests ------------------------------------------------
    int scoreShowValue() const { return _scoreShowValue; }
    int scoreTargetValue() const { return _scoreTargetValue; }
    const platform::SpritePtr& movesTF() const { return _movesTF; }
    const platform::SpritePtr& scoreTF() const { return _scoreTF; }
    const platform::SpritePtr& goalTF() const { return _goalTF; }
    const platform::ImagePtr& goalImg() const { return _goalImg; }
    const platform::ImagePtr& star(int i) const { return i == 0 ? _star0 : (i == 1 ? _star1 : _star2); }
    const std::shared_ptr<RainbowControl>& rainbow() const { return _rainbow; }
    const platform::SpritePtr& animContayner() const { return _animContayner; }
    const std::shared_ptr<platform::Juggler>& pannelJuggler() const { return _pannelJuggler; }
    // Count steps waiting on the shared clock.
    int pendingSteps() const;

    void dispose() override;

private:
    void animScoreNumbers(bool forced);
    void starAnimation(int index);
    void landStar(int index);
    void addSparkle(double x, double y, double scale, int childIndex = -1);
    // Redraws a two-digit counter (moves or goal); `infinite` shows counts above 99 as the
    // infinity picture, else as 99.
    void drawCounter(platform::Sprite& counter, int value, bool infinite);
    void drawScore();
    void putAtRest();
    platform::SpritePtr makeStrip(bool landscape) const;

    platform::SpritePtr _movesTF, _scoreTF, _goalTF;
    platform::ImagePtr _star0, _star1, _star2;
    platform::ImagePtr _goalImg;
    std::shared_ptr<RainbowControl> _rainbow;
    platform::SpritePtr _bgImg;
    std::vector<std::string> _scores;
    std::vector<double> scoreValues_;  // _scores as numbers, for the count steps
    int _scoreTargetValue = 0;
    int _scoreShowValue = 0;
    bool _initAnim = true;
    std::shared_ptr<platform::Juggler> _pannelJuggler;
    platform::SpritePtr _animContayner;

    std::vector<platform::DelayedCallHandle> steps_;               // count steps on the shared clock
    std::vector<std::weak_ptr<platform::IAnimatable>> intro_;      // the intro's tweens and calls
    double meterX_ = 0, meterY_ = 0;                               // the meter's laid-out place
    std::array<platform::TexturePtr, 10> counterDigits_, scoreDigits_;
    platform::TexturePtr counterInfinite_;
    bool landscape_ = false;
};

}  // namespace tozzle
