/*
 * Asks the installed hook afresh on each call; an empty hook is not called, since that would
 * throw.
 */
#include "game/profiles/RunningLevel.h"

namespace tozzle {

namespace {
RunningLevel::Hook& hook() {
    static RunningLevel::Hook h;
    return h;
}
}  // namespace

std::optional<int> RunningLevel::levelId() { return hook() ? hook()() : std::nullopt; }

void RunningLevel::setHook(Hook h) { hook() = std::move(h); }

}  // namespace tozzle
