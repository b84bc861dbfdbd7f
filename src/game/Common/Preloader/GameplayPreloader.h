#pragma once
// The level loading screen, up from a level's start on the map until its resources are
// loaded: the popup backdrop with its clouds, the progress bar, a banner strip with the
// level's title and one tile per goal (points always, then keys, grass, stone walls and
// trees to water when the level has them), and a description above the bar. It reads the
// goals from a stand-alone level model of the level element.
#include <memory>
#include <vector>

#include <pugixml.hpp>

#include "game/Common/Preloader/BasePreloader.h"
#include "game/GamePlay/GridData.h"
#include "platform/display/TextField.h"

namespace tozzle {

class GameplayPreloader : public BasePreloader {
public:
    // Design-unit sizes.
    static constexpr double DESCRIPTION_FONT_SIZE = 55;
    static constexpr double TITLE_FONT_SIZE = 100;
    static constexpr double TEXT_MARGIN = 40;    // the texts are the shorter stage side less this
    static constexpr double TILE_GAP = 20;
    static constexpr double TILE_DROP = 8;       // the tiles' centre below the strip's
    static constexpr int STRIP_OVERLAP = 3;      // texture pixels two strip tiles share

    explicit GameplayPreloader(const pugi::xml_node& level);

    void setProgress(double progress) override;

    const GridData& gridData() const { return _gridData; }
    const platform::SpritePtr& strip() const { return _strip; }
    const std::vector<platform::SpritePtr>& goalTiles() const { return _tiles; }
    // The text given to each goal tile, in tile order.
    std::vector<std::string> goalTexts() const;
    const std::shared_ptr<platform::TextField>& title() const { return _title; }
    const std::shared_ptr<platform::TextField>& description() const { return _description; }

protected:
    void updateView() override;

private:
    // A goal tile, scaled like the screen, its pivot at its centre.
    platform::SpritePtr goalTile(const std::string& icon, const std::string& text);
    std::shared_ptr<platform::TextField> text(const std::string& key, double fontSize);

    GridData _gridData;
    std::shared_ptr<platform::Image> _leftCloud, _rightCloud;
    platform::SpritePtr _strip;
    std::vector<platform::SpritePtr> _tiles;
    std::vector<std::string> _tileTexts;
    std::shared_ptr<platform::TextField> _title, _description;
};

}  // namespace tozzle
