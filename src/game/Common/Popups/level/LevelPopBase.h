#pragma once
// What the level popups (entry, win and lose) share: their level and its element in the
// player's level file, their own clock for the animations, the texts of their content and,
// for the entry and win popups, the star set (middle, left, right, each over its shadow).
//
// The popup's clock runs on the shared display clock and is purged when the popup goes, so
// no tween, delayed start or clip outlives it.
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "game/Common/Popups/PopBaseClass.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextField.h"

namespace tozzle {

class LeaderBoardPanel;
class LevelProgress;

class LevelPopBase : public PopBaseClass {
public:
    static constexpr double CONTENT_WIDTH = 1135;        // design units, the content box
    static constexpr double LEADERBOARD_COLUMN = 410;    // design units, landscape
    static constexpr double TITLE_SHARE = 0.9;           // of the box's width
    static constexpr double TITLE_HEIGHT = 170;
    static constexpr double TITLE_FONT_SIZE = 130;
    static constexpr double TEXT_FONT_SIZE = 80;
    static constexpr double BAND_HEIGHT = 136;           // design units times the content's scale
    static constexpr double LEADERBOARD_STRIP = 360;     // design units, portrait
    static constexpr double LEADERBOARD_PANEL_SHARE = 0.8;  // of the strip's height
    static constexpr double LEADERBOARD_PANEL_WIDTH = 320;  // design units, landscape
    static constexpr double LEADERBOARD_COLUMN_OVERSIZE = 250;
    // The star set: position (design units in the content), resting scale, in the order
    // middle, left, right; star i is lit from i + 1 stars on.
    struct StarPlace {
        double x, y, scale;
    };
    static constexpr StarPlace STAR_PLACES[3] = {{582, 340, 1}, {260, 460, 0.82}, {896, 460, 0.82}};

    void dispose() override;

    int levelId() const { return _levelId; }
    const std::vector<platform::ImagePtr>& stars() const { return _stars; }
    const std::vector<platform::ImagePtr>& starShadows() const { return _starShadows; }
    const std::shared_ptr<platform::Juggler>& clock() const { return _clock; }
    const std::shared_ptr<LeaderBoardPanel>& leaderBoard() const { return _leaderBoard; }
    const platform::ImagePtr& leaderBoardBg() const { return _leaderBoardBg; }

    // A copy of the first level element with that id in the level file of the player's
    // audience; an empty document when there is none. The scene flow starts levels from it.
    static std::unique_ptr<pugi::xml_document> levelElement(int levelId);

protected:
    // Design units in stage units.
    static double du(double designUnits);
    static bool isLandscape(platform::Event& event);
    // The booster ids of a level element ("bst", split at ":").
    static std::vector<std::string> boosterIds(const pugi::xml_document& level);

    // The base's init, and the popup's clock on the shared one.
    bool initLevelPopup(std::any data);
    // A text of the content: centred both ways in its box, the font shrinking to fit.
    platform::TextFieldPtr addText(const std::string& text, double fontSize, double width, double height);
    platform::TextFieldPtr addTitle(const std::string& key);
    // The content box for the view mode: the leaderboard column takes the landscape's right.
    void setContentBox(platform::Event& event, double height, double portraitMoveY);
    // A band under the content's strip (goal or score), on the popup below its leaderboard:
    // across the stage in portrait, from the stage's left to the leaderboard column in
    // landscape, BAND_HEIGHT times the content's scale high, centred on stageY.
    void placeBand(const platform::ImagePtr& band, platform::Event& event, double stageY);
    // Puts an item on the popup itself at that index (the base refuses addChild).
    void putAt(const platform::DisplayObjectPtr& item, int index) { addChildAt(item, index); }

    // The leaderboard of _levelId and its background.
    void initLeaderBoard();
    // Off the display list, so that the base's fitting measures the content alone.
    void takeOutLeaderBoard();
    // Under the content, as a strip along the stage's bottom (portrait) or a column at its
    // right (landscape), then laid out for the view mode.
    void placeLeaderBoard(platform::Event& event);

    void initStart();
    // Lit from `keys` stars on: the number of stars the level's progress holds.
    int litStars() const;

    int _levelId = 1;
    std::shared_ptr<LevelProgress> _levelData;
    std::vector<platform::ImagePtr> _stars, _starShadows;
    bool _starAnim = true;
    std::shared_ptr<platform::Juggler> _clock;
    std::shared_ptr<LeaderBoardPanel> _leaderBoard;
    platform::ImagePtr _leaderBoardBg;
};

}  // namespace tozzle
