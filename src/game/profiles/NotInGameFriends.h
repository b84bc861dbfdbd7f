#pragma once
// The player's social-network friends who do not play: the invite candidates, from the
// social login data. Neither stored nor synced.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/profiles/FriendProfile.h"

namespace tozzle {

class NotInGameFriends {
public:
    using List = std::vector<std::shared_ptr<FriendProfile>>;

    // friends: a list of {uuid, firstName, lastName, optional url}; a friend without a
    // picture address gets "", the social network's own picture of that id.
    NotInGameFriends(std::string uuid, const nlohmann::json& friends);

    const std::string& uuid() const { return uuid_; }
    const List& data() const { return data_; }
    void dispose() {}

private:
    std::string uuid_;
    List data_;
};

}  // namespace tozzle
