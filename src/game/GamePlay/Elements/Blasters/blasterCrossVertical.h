#pragma once
// The vertical line blaster: its arrows sweep the same column as the cell.
#include <memory>

#include "game/GamePlay/Elements/Blasters/blasterCross.h"

namespace tozzle {

class blasterCrossVertical : public blasterCross {
public:
    // Makes the line on the cell, puts it on the board's effects layer and starts it.
    static std::shared_ptr<blasterCrossVertical> create(GridElement* cell);

    using blasterCross::blasterCross;
    void placeArrows() override;

protected:
    bool isHorizontal() const override { return false; }
    std::vector<GridElement*> getKilltargets() override;
};

}  // namespace tozzle
