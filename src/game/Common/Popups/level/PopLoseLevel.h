#pragma once
// The lose popup, over the rebuilt map after a level that ended without a win (moves ran
// out or the player quit): the title, a lose text with its icon, the pre-level booster row
// for the next try, the friends' leaderboard and Try again, which starts the same level.
#include <memory>

#include "game/Common/Popups/level/BoostersRow.h"
#include "game/Common/Popups/level/LevelPopBase.h"

namespace tozzle {

class PopLoseLevel : public LevelPopBase {
public:
    static constexpr const char* BACKDROP = "pop/pop_gr2";
    static constexpr const char* LOCATION = "PopLoseLevel";
    static constexpr double CONTENT_HEIGHT = 1500;
    static constexpr double PORTRAIT_MOVE_Y = -200;
    static constexpr double ICON_ABOVE_MIDDLE = 250;  // design units, the icon's centre
    static constexpr double TEXT_BELOW_MIDDLE = 80;   // design units, the text's top

    PopLoseLevel();
    // Always true. The data: the levelResult of the level just played (not read).
    bool init(std::any data = {}) override;

    const BoostersRow& boosters() const { return *_boosters; }
    const std::shared_ptr<CustomButton>& tryButton() const { return _btnTry; }
    const std::shared_ptr<CustomButton>& closeButton() const { return _btnClose; }

protected:
    void updateView(platform::Event& event) override;
    void onTouch(platform::TouchEvent& event) override;

private:
    std::unique_ptr<BoostersRow> _boosters;
    platform::TextFieldPtr _title, _loseText;
    platform::ImagePtr _icon;
    std::shared_ptr<CustomButton> _btnTry;
};

}  // namespace tozzle
