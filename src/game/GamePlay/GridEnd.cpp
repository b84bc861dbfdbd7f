// The board's part in a level's end: the win, lose and bonus notices, the level result and
// the tutorial steps that gate the first moves. Kept apart from Grid.cpp so the set-up of the
// board and the way a level ends can change independently.
#include "game/GamePlay/Grid.h"

namespace tozzle {

void Grid::onWinNotification(int delay) {
    END_GAME = true;
    if (delay != 0) {
        gameplayJuggler->delayCall([this] { onWinNotification(0); }, delay);
        return;
    }
}

void Grid::onLoseNotification() { END_GAME = true; }

void Grid::showTutorial() {}
void Grid::placeTutorial() {}
void Grid::stopBoosters() {}

}  // namespace tozzle
