/*
 * Builds a location lock from its configuration and fills its friend slots from the inbox. The
 * constructor makes the slots but leaves them off the display; showFriends() pairs slot n with
 * gift n and adds them, and hideFriends() takes them off. Gifts are read only in showFriends(), so
 * it must be called again for a new one to appear.
 */
#include "game/Map/BridgeControl.h"

#include <string>

#include "game/Map/AvBridgeControl.h"
#include "game/Map/MapArt.h"
#include "game/Services/DataService.h"
#include "game/profiles/InGameFriends.h"
#include "game/profiles/UserInbox.h"
#include "game/profiles/UserProfile.h"

namespace tozzle {

BridgeControl::BridgeControl(const pugi::xml_node& br) : _id(br.attribute("id").as_int()) {
    const double x = br.attribute("x").as_double(), y = br.attribute("y").as_double();
    setPosition(x, y);
    if (auto lock = MapArt::image(LOCK_PICTURE)) addChild(lock);
    for (int n = 0; n < SLOTS; ++n) {
        const std::string i = std::to_string(n);
        _slots[n] = std::make_shared<AvBridgeControl>();
        // The configuration gives slot positions in the page's coordinates, while children need
        // the lock's: x = 300 and x_av0 = 340 put slot 0 at 40.
        _slots[n]->setPosition(br.attribute(("x_av" + i).c_str()).as_double() - x,
                               br.attribute(("y_av" + i).c_str()).as_double() - y);
    }
}

void BridgeControl::showFriends() {
    auto profile = DataService::refProfile();
    std::vector<InboxItem> gifts;
    if (profile && profile->inbox()) gifts = profile->inbox()->getGifts(UserInbox::GIFT_UNLOCK);
    const auto& friends = profile ? profile->inGameFriends() : nullptr;
    for (std::size_t n = 0; n < _slots.size(); ++n) {
        // A slot whose gift or friend has gone asks again.
        _slots[n]->clearUser();
        // With two gifts, slots 0 and 1 get users and slot 2 stays cleared; gifts after the third
        // have no slot. setUser() ignores a null friend.
        if (n < gifts.size() && friends) _slots[n]->setUser(friends->findFriend(gifts[n].fromUserId));
        addChild(_slots[n]);
    }
}

void BridgeControl::hideFriends() {
    for (auto& slot : _slots) slot->removeFromParent();
}

void BridgeControl::dispose() {
    // Hidden slots are not children of the lock, so they are disposed directly.
    for (auto& slot : _slots) slot->dispose();
    platform::Sprite::dispose();
}

}  // namespace tozzle
