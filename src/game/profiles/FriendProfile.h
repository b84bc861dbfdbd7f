#pragma once
// A friend of the player: one who plays (in InGameFriends) or one to invite (in
// NotInGameFriends). Of the User properties a friend carries the social id, the names,
// gender, the level the map shows the friend on, locale, time stamp, lives and picture
// address. A friend's e-mail address is never kept: nothing in the game shows it.
#include "game/profiles/User.h"

namespace tozzle {

class FriendProfile : public User {
public:
    static constexpr const char* TYPE_NAME = "com.brindlewick.profiles.FriendProfile";

    bool isInGameFriend() const { return isInGameFriend_; }
    void setIsInGameFriend(bool v) { isInGameFriend_ = v; }

    nlohmann::json storedProperties() const override;
    void assignStoredProperties(const nlohmann::json& props) override;

private:
    bool isInGameFriend_ = false;
};

}  // namespace tozzle
