/*
 * Builds a player from profile, progress and products under one uuid and makes it current only
 * once the parts and balances are in place.
 */
#include "support/StorePlayer.h"

#include "game/Services/DataService.h"
#include "game/profiles/UserProducts.h"
#include "game/profiles/UserProfile.h"
#include "game/profiles/UserProgress.h"

namespace tozzle::test {

std::shared_ptr<UserProfile> logInPlayer(const std::string& uuid, double coins, double crystals, int lastOpen) {
    auto profile = UserProfile::create(uuid, nullptr, false);
    auto progress = UserProgress::create(uuid, false);
    profile->setProgress(progress);
    // With lastOpen 4 this records levels 1, 2 and 3; with the default 1 it records none.
    for (int level = 1; level < lastOpen; ++level) progress->updateProgress(level, 1000, 1);
    profile->setProducts(UserProducts::create(uuid, false));
    profile->setIngameCoins(coins);
    profile->setIngameCrystals(crystals);
    DataService::getInstance().setCurrentProfile(profile);
    return profile;
}

}  // namespace tozzle::test
