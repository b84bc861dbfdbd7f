#pragma once
// The data of the level entry popup: the scene flow builds it, the popup completes it.
#include <optional>
#include <string>

namespace tozzle {

struct EnterLevelData {
    std::optional<int> level;         // from 1; 1 when absent
    std::optional<std::string> from;  // the level's start source; "map" when absent
};

}  // namespace tozzle
