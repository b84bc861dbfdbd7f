#pragma once
// The level screen over the board and the root of the level's HUD: the score panel and the
// boosters bar, scaled and placed for the view mode and slid in when the level starts; the front pair of cloud strips of a tall board; the flights
// of collected keys. Its slide-in runs on the shared clock and ends when it is disposed.
#include <memory>
#include <vector>

#include "platform/display/DelayedCall.h"
#include "platform/display/Event.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tween.h"

namespace tozzle {

class BoostersControl;
class PanelControl;

class GamePlayFrontLayer : public platform::Sprite {
public:
    static constexpr double PANEL_SLIDE_TIME = 0.8;
    static constexpr double PANEL_INTRO_DELAY = 0.5;
    static constexpr double CLOUD_OVERHANG = 0.3;  // share of a front strip beyond the window
    static constexpr double BAR_SLIDE_DELAY = 3;
    static constexpr double BAR_SLIDE_TIME = 1.6;

    GamePlayFrontLayer();
    ~GamePlayFrontLayer() override;

    const std::shared_ptr<PanelControl>& panel() const { return _panelControls; }
    // The boosters bar, above the panel.
    const std::shared_ptr<BoostersControl>& boosters() const { return _boosters; }

    void updateView(platform::Event& event);
    // The slide-in; once, at the end of the first layout.
    void initAnim();
    // Shows and places the front cloud strips for a window of that height (stage units).
    void showSplitClouds(double windowHeight);

    // The HUD scale: the shorter stage side over the resolution set's height, never above 1.
    static double hudScale();

    platform::SpritePtr topCloud, bottomCloud;

    void dispose() override;

private:
    std::shared_ptr<PanelControl> _panelControls;
    std::shared_ptr<BoostersControl> _boosters;
    bool _initAnim = true;
    std::weak_ptr<platform::Tween> panelSlide_;
    platform::DelayedCallHandle panelIntro_;
};

}  // namespace tozzle
