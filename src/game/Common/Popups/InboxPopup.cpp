/*
 * Keeps one process-wide callback behind static calls.
 */
#include "game/Common/Popups/InboxPopup.h"

namespace tozzle {

namespace {
std::function<void()>& opener() {
    static std::function<void()> open;
    return open;
}
}  // namespace

void InboxPopup::install(std::function<void()> open) { opener() = std::move(open); }

void InboxPopup::reset() { opener() = {}; }

void InboxPopup::open() {
    // Runs a copy, so the callback may itself call install or reset.
    if (auto open = opener()) open();
}

}  // namespace tozzle
