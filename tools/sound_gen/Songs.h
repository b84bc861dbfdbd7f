// The two looping music pieces: the calm tune of the splash menu and the world map, and
// the livelier tune under a level's board.
#pragma once

#include "Track.h"

namespace soundgen {

Track mapSong();
Track gamefieldSong();

}  // namespace soundgen
