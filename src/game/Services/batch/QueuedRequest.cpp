/*
 * Writes a queued request as a JSON envelope and reads it back; only uri and id are required when
 * reading.
 */
#include "game/Services/batch/QueuedRequest.h"

#include "game/profiles/JsonValues.h"

namespace tozzle {

nlohmann::json QueuedRequest::toJson() const {
    return {{"class", {"request"}},
            {"properties", {{"uri", uri}, {"method", method}, {"data", data}, {"id", id}}}};
}

std::optional<QueuedRequest> QueuedRequest::fromJson(const nlohmann::json& object) {
    const nlohmann::json* props = JsonValues::member(object, "properties");
    if (!props || !props->is_object()) return std::nullopt;
    auto uri = JsonValues::text(*props, "uri");
    auto id = JsonValues::text(*props, "id");
    if (!uri || !id) return std::nullopt;
    QueuedRequest r;
    r.uri = *uri;
    // Without a method the text is "", and without data the body stays null, so such an entry
    // still loads.
    r.method = JsonValues::text(*props, "method").value_or("");
    if (const nlohmann::json* d = JsonValues::member(*props, "data")) r.data = *d;
    r.id = *id;
    return r;
}

}  // namespace tozzle
