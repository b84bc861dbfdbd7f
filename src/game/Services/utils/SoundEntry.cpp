/*
 * Writes an entry as one line of text, with channel and key unquoted.
 */
#include "game/Services/utils/SoundEntry.h"

#include "game/com/Log.h"

namespace tozzle {

std::string SoundEntry::toString() const {
    return "{group:" + _channel + ", key:" + _key + ", loop:" + logtext::of(_loop) + ", volume:" + logtext::of(_volume) +
           "}";
}

}  // namespace tozzle
