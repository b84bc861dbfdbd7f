#pragma once
// One tutorial step on the level screen: it unlocks the step's cells, shows its text panel
// and, for a step that teaches a path, a hand that draws the chain on the board in a loop,
// marking each cell as the player's own selection would. Everything it runs is on the
// board's clock and checks that the step is still up, so nothing of it runs after disposal.
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

namespace tozzle {

class GridElement;
class PannelControl;

class TurorialControl : public platform::Sprite {
public:
    static constexpr double HAND_PIVOT_X = 40, HAND_PIVOT_Y = 50;  // design units
    static constexpr double RIPPLE_FPS = 30;
    static constexpr double WAIT = 1.3;        // before a loop starts again
    static constexpr double FIRST_STEP = 0.1;  // the hand to the first cell
    static constexpr double STEP = 0.3;        // cell to cell
    static constexpr double LINGER = 0.2;      // on the last cell
    static constexpr double FADE = 0.1;

    // Builds the step; it goes on the notices layer under the notices when it shows anything.
    static std::shared_ptr<TurorialControl> create(int stepId);
    // The tutorials file holds a step of that id.
    static bool hasStep(int stepId);
    // The step unlocks an area and shows no demonstration: any chain inside it counts.
    static bool isAreaStep(int stepId);

    explicit TurorialControl(int stepId);

    int id() const { return _id; }
    bool shows() const { return static_cast<bool>(_dataXML.first_child()); }
    void update(int x0, int y0, int c, double scale);
    void dispose() override;

    bool _selectedFirst = false;
    std::vector<GridElement*> _forRemove;

    struct PathCell {
        int col, row;
        GridElement* cell;
    };
    const std::vector<GridElement*>& cells() const { return _cells; }
    const std::vector<PathCell>& path() const { return _cellsAnim; }

private:
    void animate(std::size_t k);
    void mark(std::size_t j);
    void ripple();
    void later(double seconds, std::size_t k);
    platform::Point centreOf(std::size_t j) const;
    platform::Point bottomOf(std::size_t j) const;
    bool alive() const;

    int _id = 0;
    pugi::xml_document _dataXML;
    std::vector<GridElement*> _cells;
    std::vector<PathCell> _cellsAnim;
    std::shared_ptr<PannelControl> _pannel;
    platform::DisplayObjectPtr _arrowImg;
    std::vector<platform::TexturePtr> _animFrame;
    std::vector<std::shared_ptr<platform::MovieClip>> _ripples;
    int _gridX = 0, _gridY = 0, _cellSize = 0;
    double _scaleFactor = 1;
    bool _arrowAnim = false;
};

}  // namespace tozzle
