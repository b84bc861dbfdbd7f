#pragma once
// A player made current as a login leaves it: profile, progress (levels below `lastOpen`
// won) and owned products, with the given balances.
#include <memory>
#include <string>

namespace tozzle {
class UserProfile;
}

namespace tozzle::test {

std::shared_ptr<UserProfile> logInPlayer(const std::string& uuid, double coins = 0, double crystals = 0,
                                         int lastOpen = 1);

}  // namespace tozzle::test
