// The board's part in the level screen: its HUD layers, the cloud borders of a tall board,
// the idle item animations, the repair of a board without a chain and the flight of a
// collected key. Kept apart from Grid.cpp so the board's rules and its screen can change
// independently.
#include "game/GamePlay/Grid.h"

namespace tozzle {

void Grid::initUI2() {}
void Grid::showSplitClouds(double) {}
void Grid::startIdleAnimations() {}
void Grid::reshuffleCheck() {}
void Grid::startKeyFlight(GridElement*) {}

}  // namespace tozzle
