#pragma once
// The body of one batch post: {class: ["request", "collection"], properties: [entries]},
// the oldest entries of one player's queue.
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Services/batch/QueuedRequest.h"

namespace tozzle {

struct RequestCollection {
    std::vector<QueuedRequest> properties;

    nlohmann::json toJson() const;
};

}  // namespace tozzle
