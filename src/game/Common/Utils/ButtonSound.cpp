/*
 * Sends a click sound to a replaceable player held in a function-local static, which starts empty,
 * so the sound service is the default.
 */
#include "game/Common/Utils/ButtonSound.h"

#include "game/Services/SoundService.h"

namespace tozzle {

void ButtonSound::play(const SoundEntry& entry) {
    if (const Player& p = player()) {
        p(entry);
    } else {
        SoundService::getInstance().play(entry);
    }
}

void ButtonSound::setPlayer(Player p) { player() = std::move(p); }

ButtonSound::Player& ButtonSound::player() {
    static Player p;
    return p;
}

}  // namespace tozzle
