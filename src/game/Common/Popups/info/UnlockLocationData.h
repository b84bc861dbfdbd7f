#pragma once

namespace tozzle {

// What the unlock-location popup opens with.
struct UnlockLocationData {
    int locationId = 0;  // the location to open, counted from 1; only the title shows it
};

}  // namespace tozzle
