#pragma once
// One queued change for the game server: {class: ["request"], properties: {uri, method,
// data, id}}. The id is text from the moment it is given to the moment the server's reply
// names it again.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace tozzle {

struct QueuedRequest {
    std::string uri;       // "/v0.3/user/..." (the version path is part of every entry)
    std::string method;    // "PUT", "POST" or "DELETE"
    nlohmann::json data;   // the body object, a list, or null
    std::string id;        // given when queued

    nlohmann::json toJson() const;
    // nullopt when the object is not a queued request (no uri or no id).
    static std::optional<QueuedRequest> fromJson(const nlohmann::json& object);
};

}  // namespace tozzle
