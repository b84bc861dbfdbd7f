/*
 * Builds a column blaster on a cell that holds an item, with create putting it on the effects
 * layer before init runs, getKilltargets choosing cells by column, and placeArrows sending the two
 * arrows in opposite vertical directions.
 */
#include "game/GamePlay/Elements/Blasters/blasterCrossVertical.h"

#include <numbers>

#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Grid.h"

namespace tozzle {

std::shared_ptr<blasterCrossVertical> blasterCrossVertical::create(GridElement* cell) {
    if (!cell || !cell->Item()) return nullptr;
    auto line = std::make_shared<blasterCrossVertical>(cell);
    Grid::getInstance()->sfxLayer->addChild(line);
    line->init();
    return line;
}

std::vector<GridElement*> blasterCrossVertical::getKilltargets() {
    const double left = crossTarget->_xTexture;
    return collectTargets([left](const GridElement& cell) { return cell._xTexture == left; });
}

void blasterCrossVertical::placeArrows() {
    // Both arrows share one x, a quarter of a head width past startX, and pass it on as their
    // flight's x target.
    const double x = startX() + headWidth() / 4;
    arrowContayner_1->setX(x);
    arrowContayner_2->setX(x);
    if (arrowImageRight) arrowImageRight->setRotation(std::numbers::pi);
    if (arrowLineLeft) arrowLineLeft->setRotation(-std::numbers::pi / 2);
    if (arrowLineRight) arrowLineRight->setRotation(std::numbers::pi / 2);
    tweenArrow(arrowContayner_1, arrowContayner_1->x(), FLIGHT);
    tweenArrow(arrowContayner_2, arrowContayner_2->x(), -FLIGHT);
}

}  // namespace tozzle
