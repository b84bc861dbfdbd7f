#pragma once
// The level entry popup, between the world map and a level: the level's title, its goal, the
// stars of the best result (dropping in from above the stage once), the pre-level booster
// row, the friends' leaderboard and Play, which starts the level through the scene flow.
#include <memory>

#include "game/Common/Popups/level/BoostersRow.h"
#include "game/Common/Popups/level/EnterLevelData.h"
#include "game/Common/Popups/level/LevelPopBase.h"

namespace tozzle {

class PopEnterLevel : public LevelPopBase {
public:
    static constexpr const char* LOCATION = "PopEnterLevel";
    static constexpr double CONTENT_HEIGHT = 1400;
    static constexpr double PORTRAIT_MOVE_Y = -100;
    static constexpr double GOAL_GAP = 20;             // design units between the strip's parts
    static constexpr double GOAL_CAPTION_Y = 600;      // design units, the caption's middle
    static constexpr double STAR_DROP_TIME = 0.7;
    static constexpr double STAR_DROP_STEP = 0.2;      // seconds between two stars
    static constexpr double STAR_ON_TIME = 0.5;
    static constexpr double STAR_ON_START_SCALE = 0.2;

    // Always true. The data: EnterLevelData (anything else counts as empty).
    bool init(std::any data = {}) override;

    // The data as completed by init ("from" defaulted).
    const EnterLevelData& data() const { return _data; }
    // The goal shown: kind 0 to 4 and count.
    int goalKind() const { return _goalKind; }
    int goalCount() const { return _goalCount; }
    const std::vector<std::string>& bstList() const { return _boosters->_bstList; }
    const BoostersRow& boosters() const { return *_boosters; }
    const std::shared_ptr<CustomButton>& playButton() const { return _btnPlay; }
    const std::shared_ptr<CustomButton>& closeButton() const { return _btnClose; }
    const platform::SpritePtr& goalStrip() const { return _goalStrip; }
    const platform::ImagePtr& goalBand() const { return _goalBand; }

protected:
    void updateView(platform::Event& event) override;
    void onTouch(platform::TouchEvent& event) override;

private:
    void initGoalPanel(int kind, int count);
    void playStarAnim();

    EnterLevelData _data;
    std::unique_ptr<BoostersRow> _boosters;
    std::shared_ptr<CustomButton> _btnPlay;
    platform::TextFieldPtr _title, _goalCaption;
    platform::SpritePtr _goalStrip;
    platform::ImagePtr _goalBand;
    int _goalKind = 0, _goalCount = 1;
};

}  // namespace tozzle
