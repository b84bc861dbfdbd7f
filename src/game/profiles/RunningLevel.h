#pragma once
// The level now running on the board, for the player data that reports it (a booster's
// use). The board answers through the hook it installs while a level runs; with none
// installed no level runs.
#include <functional>
#include <optional>

namespace tozzle {

class RunningLevel {
public:
    using Hook = std::function<std::optional<int>()>;

    // The running level's id, or nullopt when no level runs. Never creates a board.
    static std::optional<int> levelId();
    static void setHook(Hook hook);   // an empty hook: no level runs
};

}  // namespace tozzle
