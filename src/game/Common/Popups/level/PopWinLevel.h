#pragma once
// The win popup, over the rebuilt map after a won level: the title, a win text, the level's
// best stars scaling in with sparkles and fireworks (once), the score of the play just
// finished, the friends' leaderboard and one button: Continue, or Back to map after a
// replayed level behind the map marker. Continue and the close button hand over to the
// scene flow's postWinLevel.
#include <memory>
#include <vector>

#include "game/Common/Popups/level/LevelPopBase.h"
#include "platform/display/MovieClip.h"

namespace tozzle {

class PopWinLevel : public LevelPopBase {
public:
    static constexpr const char* BACKDROP = "pop/pop_gr1";
    static constexpr double CONTENT_HEIGHT = 1400;
    static constexpr double PORTRAIT_MOVE_Y = -100;
    static constexpr double SCORE_GAP = 20;          // design units, caption to score
    static constexpr double STAR_SCALE_TIME = 0.5;
    static constexpr double STAR_FIRST_DELAY = 0.4;  // then 0.2 s more per star
    static constexpr double STAR_DELAY_STEP = 0.2;
    static constexpr double CLIP_FPS = 30;
    static constexpr double SPARKLE_START_SCALE = 0.3;
    static constexpr double SPARKLE_END_SCALE = 1.5;
    static constexpr double SPARKLE_GROW_TIME = 0.5;
    static constexpr double FIREWORK_SCALE = 2.5;
    static constexpr double FIREWORK_STEP = 0.25;    // seconds per firework
    static constexpr int FIREWORKS = 11;
    // Design units from the middle star, positive y downwards.
    static constexpr double FIREWORK_OFFSETS[FIREWORKS][2] = {{-250, 145}, {90, 185},  {250, -175}, {-330, -135},
                                                              {-110, -235}, {-250, 145}, {90, 185},  {250, -175},
                                                              {-330, -135}, {-110, -235}, {0, 185}};

    // The out-back curve with overshoot 3 of the stars' scale-in: 1.25 at t = 0.5.
    static double starScaleCurve(double t);

    PopWinLevel();
    // Always true. The data: the levelResult of the level just played.
    bool init(std::any data = {}) override;

    bool backToMap() const { return _backToMap; }
    int score() const { return _score; }
    const std::shared_ptr<CustomButton>& mainButton() const { return _btnMain; }
    const std::shared_ptr<CustomButton>& closeButton() const { return _btnClose; }
    const platform::SpritePtr& scoreStrip() const { return _scoreStrip; }
    const platform::ImagePtr& scoreBand() const { return _scoreBand; }
    const std::vector<platform::MovieClipPtr>& sparkles() const { return _sparkles; }
    const std::vector<platform::MovieClipPtr>& fireworks() const { return _fireworks; }

protected:
    void updateView(platform::Event& event) override;
    void onTouch(platform::TouchEvent& event) override;

private:
    void initGoalPanel();
    void playStarAnim();
    // A clip that shows its first frame now, plays once when started and then goes.
    platform::MovieClipPtr addClip(const std::string& prefix, double x, double y, double scale);

    int _score = 0;
    bool _backToMap = false;
    platform::TextFieldPtr _title, _winText;
    std::shared_ptr<CustomButton> _btnMain;
    platform::SpritePtr _scoreStrip;
    platform::ImagePtr _scoreBand;
    std::vector<platform::MovieClipPtr> _sparkles, _fireworks;
};

}  // namespace tozzle
