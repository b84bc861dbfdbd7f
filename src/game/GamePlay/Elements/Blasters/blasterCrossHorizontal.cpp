/*
 * Builds a row blaster on a cell that holds an item: create hooks it into the effects layer and
 * then starts it, getKilltargets picks the cells of the row, and placeArrows sends two arrows off
 * to opposite sides.
 */
#include "game/GamePlay/Elements/Blasters/blasterCrossHorizontal.h"

#include <numbers>

#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Grid.h"

namespace tozzle {

std::shared_ptr<blasterCrossHorizontal> blasterCrossHorizontal::create(GridElement* cell) {
    if (!cell || !cell->Item()) return nullptr;
    auto line = std::make_shared<blasterCrossHorizontal>(cell);
    Grid::getInstance()->sfxLayer->addChild(line);
    line->init();
    return line;
}

std::vector<GridElement*> blasterCrossHorizontal::getKilltargets() {
    const double top = crossTarget->_yTexture;
    // Cells match by exact equality of doubles, so the cells of one row must share the very same
    // _yTexture.
    return collectTargets([top](const GridElement& cell) { return cell._yTexture == top; });
}

void blasterCrossHorizontal::placeArrows() {
    const double x = startX();
    arrowContayner_1->setX(x);
    arrowContayner_2->setX(x);
    if (arrowImageLeft) arrowImageLeft->setRotation(std::numbers::pi / 2);
    if (arrowImageRight) arrowImageRight->setRotation(-std::numbers::pi / 2);
    if (arrowLineRight) arrowLineRight->setRotation(std::numbers::pi);
    tweenArrow(arrowContayner_1, -FLIGHT, arrowContayner_1->y());
    tweenArrow(arrowContayner_2, FLIGHT, arrowContayner_2->y());
}

}  // namespace tozzle
