/*
 * Turns an inbox entry into a PaneItem row. The public constructor looks the sender up among the
 * profile's in-game friends, then the private one derives the message and icon from the entry.
 */
#include "game/Common/Popups/utils/InboxPaneItem.h"

#include "game/Services/DataService.h"
#include "game/Services/Locale.h"
#include "game/profiles/FriendProfile.h"
#include "game/profiles/InGameFriends.h"
#include "game/profiles/UserInbox.h"
#include "game/profiles/UserProfile.h"

namespace tozzle {

namespace {
// Gives null without a profile or a friends list, so callers must accept an unknown sender.
std::shared_ptr<FriendProfile> findSender(const std::string& id) {
    auto profile = DataService::refProfile();
    return profile && profile->inGameFriends() ? profile->inGameFriends()->findFriend(id) : nullptr;
}
}  // namespace

// data is copied, not moved, because findSender reads it in the same argument list.
InboxPaneItem::InboxPaneItem(Data data) : InboxPaneItem(data, findSender(data.fromUserId)) {}

// The base is initialised before the members, so it reads data and sender before they are moved
// from.
InboxPaneItem::InboxPaneItem(Data data, std::shared_ptr<FriendProfile> sender)
    : PaneItem(sender, messageOf(data, sender.get()),
               data.type == UserInbox::GIFT_LIFE ? "pop/inbox/life" : "pop/inbox/bridge"),
      _data(std::move(data)),
      _sender(std::move(sender)) {}

std::string InboxPaneItem::messageOf(const Data& data, const FriendProfile* sender) {
    const bool life = data.type == UserInbox::GIFT_LIFE, unlock = data.type == UserInbox::GIFT_UNLOCK;
    if (data.gr == GIFTS && (life || unlock)) {
        const std::string key = life ? "pop_Inbox/gift_lives_msg" : "pop_Inbox/gift_unlock_msg";
        // The name only of a friend we know.
        if (sender) return Locale::getText(key, {sender->firstName().value_or("")});
        return Locale::getText(key);
    }
    if (data.gr == REQUESTS && (life || unlock))
        return Locale::getText(life ? "pop_Inbox/reqest_lives_msg" : "pop_Inbox/reqest_unlock_msg");
    // An unknown group or type gives an empty message.
    return "";
}

}  // namespace tozzle
