#pragma once
// The lock between two locations on the map page, with three slots for the friends who sent
// the player an unlock gift. The page decides when it shows, whether it takes touches and
// what a tap on it opens.
#include <array>
#include <memory>

#include <pugixml.hpp>

#include "platform/display/Sprite.h"

namespace tozzle {

class AvBridgeControl;

class BridgeControl : public platform::Sprite {
public:
    static constexpr const char* LOCK_PICTURE = "map/bridge_character";
    static constexpr int SLOTS = 3;

    // From a `br` element of the page configuration: the lock image only.
    explicit BridgeControl(const pugi::xml_node& br);

    int id() const { return _id; }
    const std::array<std::shared_ptr<AvBridgeControl>, SLOTS>& slots() const { return _slots; }

    // Fills the slots afresh with the senders of the current profile's unlock gifts (in the
    // inbox's order; a sender who is no in-game friend leaves the slot asking) and shows them.
    void showFriends();
    // Takes the slots off the lock; they keep their friends.
    void hideFriends();

    void dispose() override;

private:
    int _id = 0;
    std::array<std::shared_ptr<AvBridgeControl>, SLOTS> _slots;
};

}  // namespace tozzle
