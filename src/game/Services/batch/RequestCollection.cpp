/*
 * Wraps the queued requests in one collection envelope, keeping their order; an empty vector gives
 * an empty list.
 */
#include "game/Services/batch/RequestCollection.h"

namespace tozzle {

nlohmann::json RequestCollection::toJson() const {
    nlohmann::json entries = nlohmann::json::array();
    for (const auto& r : properties) entries.push_back(r.toJson());
    return {{"class", {"request", "collection"}}, {"properties", entries}};
}

}  // namespace tozzle
