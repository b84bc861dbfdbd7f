#pragma once
// Where the buttons' click sounds go: the sound service, unless a player is set in its place
// (tests listen here to see which sound a touch asked for).
#include <functional>

#include "game/Services/utils/SoundEntry.h"

namespace tozzle {

class ButtonSound {
public:
    using Player = std::function<void(const SoundEntry& entry)>;

    // Hands the entry to the player, else to SoundService::play.
    static void play(const SoundEntry& entry);
    // An empty player sends the sounds to the sound service again.
    static void setPlayer(Player player);

private:
    static Player& player();
};

}  // namespace tozzle
