/*
 * Stores a friend as the User properties without the e-mail address and with the in-game flag.
 * When loading, the base class assigns first, so clearing the address has to come after it.
 */
#include "game/profiles/FriendProfile.h"

#include "game/profiles/JsonValues.h"

namespace tozzle {

nlohmann::json FriendProfile::storedProperties() const {
    nlohmann::json out = User::storedProperties();
    out.erase("email");
    out["isInGameFriend"] = isInGameFriend_;
    return out;
}

void FriendProfile::assignStoredProperties(const nlohmann::json& props) {
    User::assignStoredProperties(props);
    setEmail(std::nullopt);  // copies written before addresses were dropped lose theirs here
    if (const nlohmann::json* v = JsonValues::member(props, "isInGameFriend")) setIsInGameFriend(JsonValues::flag(*v));
}

}  // namespace tozzle
