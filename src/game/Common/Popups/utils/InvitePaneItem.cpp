/*
 * Passes the friend and first name to PaneItem before data is moved away.
 */
#include "game/Common/Popups/utils/InvitePaneItem.h"

#include "game/profiles/FriendProfile.h"

namespace tozzle {

InvitePaneItem::InvitePaneItem(Data data)
    : PaneItem(data.user, data.user ? data.user->firstName().value_or("") : ""), _data(std::move(data)) {}

}  // namespace tozzle
