#pragma once
// One gift or request a friend sent to the player.
#include <string>

#include <nlohmann/json.hpp>

namespace tozzle {

struct InboxItem {
    std::string type;         // "life" or "unlock"
    std::string fromUserId;   // the sender's player id
    nlohmann::json value;     // the gift's amount, as the server sends it
    std::string id;           // the server's id of the gift or request

    nlohmann::json toJson() const;
    static InboxItem fromJson(const nlohmann::json& object);
};

}  // namespace tozzle
