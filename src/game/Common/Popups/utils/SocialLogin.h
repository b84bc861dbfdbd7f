#pragma once
#include "game/Services/FacebookService.h"
#include "game/Services/facebook/IFacebook.h"

namespace tozzle::popup {

// Whether the player is logged in to the social network now (a popup's texts and the
// actions of its buttons follow it).
inline bool socialLoggedIn() {
    auto* api = FacebookService::getInstance().fbApi();
    return api && api->isLoggedIn();
}

}  // namespace tozzle::popup
