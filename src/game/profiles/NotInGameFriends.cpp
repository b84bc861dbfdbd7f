/*
 * Builds the invite candidates once, in the constructor, in the order of the social list. Input
 * that is not an array, such as null, leaves the list empty.
 */
#include "game/profiles/NotInGameFriends.h"

#include "game/profiles/JsonValues.h"

namespace tozzle {

NotInGameFriends::NotInGameFriends(std::string uuid, const nlohmann::json& friends) : uuid_(std::move(uuid)) {
    if (!friends.is_array()) return;
    for (const auto& entry : friends) {
        auto f = std::make_shared<FriendProfile>();
        f->setIsInGameFriend(false);
        if (auto v = JsonValues::text(entry, "uuid")) f->setUuid(*v);
        if (auto v = JsonValues::text(entry, "firstName")) f->setFirstName(*v);
        if (auto v = JsonValues::text(entry, "lastName")) f->setLastName(*v);
        // Set even when the entry has no address, unlike the names above.
        f->setUrl(JsonValues::text(entry, "url").value_or(""));
        data_.push_back(std::move(f));
    }
}

}  // namespace tozzle
