/*
 * Lists a random choice of friends as rows with checkboxes and sends one social request to those
 * ticked. The type given at opening decides which friend list is read, which texts are looked up
 * and what the action button does. An invitation is logged to analytics and then requested; an ask
 * for help is requested and passed to the game server from the dialog's callback. The popup closes
 * within the same press, so that callback works on its own copies and not on the popup.
 */
#include "game/Common/Popups/PopInviteFriends.h"

#include "game/Common/Popups/ConnectFailedNotification.h"
#include "game/Common/Utils/MathUtils.h"
#include "game/Common/analytics/KontagentEventConstants.h"
#include "game/Services/BatchRequestService.h"
#include "game/Services/DataService.h"
#include "game/Services/FacebookService.h"
#include "game/Services/Locale.h"
#include "game/Services/NetMonitorService.h"
#include "game/Services/kontagent/KontagentService.h"
#include "game/profiles/FriendProfile.h"
#include "game/profiles/InGameFriends.h"
#include "game/profiles/NotInGameFriends.h"
#include "game/profiles/UserInbox.h"
#include "game/profiles/UserProfile.h"
#include "game/profiles/UserProgress.h"
#include "platform/display/TouchEvent.h"

namespace tozzle {

namespace {
using Friends = std::vector<std::shared_ptr<FriendProfile>>;

// Returns by value, so pick can erase from the result without changing the profile. Every type
// other than an invitation, even an unknown one, reads the playing friends. A missing profile or
// list gives an empty result, and the popup then opens without rows.
Friends friendsOfType(const std::string& type) {
    auto profile = DataService::refProfile();
    if (!profile) return {};
    if (type == PopInviteFriends::INVITE_FRIENDS)
        return profile->notInGameFriends() ? profile->notInGameFriends()->data() : Friends{};
    return profile->inGameFriends() ? profile->inGameFriends()->data : Friends{};
}

// Up to `count` different friends, each equally likely, in the order drawn.
Friends pick(Friends from, std::size_t count) {
    Friends picked;
    while (!from.empty() && picked.size() < count) {
        // Drawing from those that remain and erasing the drawn one rules out duplicates. With 3
        // friends and a count of 50 the loop ends after 3 draws, when the copy is empty.
        const int at = MathUtils::randomInt(0, int(from.size()));
        picked.push_back(from[at]);
        from.erase(from.begin() + at);
    }
    return picked;
}
}  // namespace

bool PopInviteFriends::init(std::any data) {
    PopBaseClass::init(data);
    if (const auto* given = std::any_cast<Data>(&data)) _type = given->type;
    buildChrome("pop_InviteFriends/title_" + _type, "pop_InviteFriends/but_" + _type, "pop_InviteFriends/ch_select_all");
    for (const auto& user : pick(friendsOfType(_type), MAX_FRIENDS))
        addRow(std::make_shared<InvitePaneItem>(InvitePaneItem::Data{user}));
    addToContent();
    return true;
}

void PopInviteFriends::updateView(platform::Event& event) {
    layOut(event, {30, 30}, {0, 0});
}

void PopInviteFriends::onTouch(platform::TouchEvent& event) {
    if (!event.getTouch(this, platform::TouchPhase::Ended)) return;
    if (onCommonTouch(event)) return;
    if (event.currentTarget() == _btnAction.get()) send();
}

void PopInviteFriends::send() {
    if (!NetMonitorService::getInstance().isOnline()) {
        ConnectFailedNotification::show();
        return;
    }
    std::vector<std::string> ids;
    for (const auto& row : _rows)
        if (row->checkBox()->isSelected()) ids.push_back(static_cast<InvitePaneItem&>(*row).data().user->uuid());
    // With nothing ticked the press has no effect and the popup stays open, as it also does after
    // the offline notice.
    if (ids.empty()) return;

    auto* api = FacebookService::getInstance().fbApi();
    // Only the invitation swaps its type for a shorter ending. An ask for lives gives
    // pop_InviteFriends/app_request_ask_lives, and _title is appended to that for the heading.
    const std::string key = "pop_InviteFriends/app_request_" + (_type == INVITE_FRIENDS ? std::string("invite") : _type);
    if (_type == INVITE_FRIENDS) {
        auto profile = DataService::refProfile();
        const int lastOpen = profile && profile->progress() ? profile->progress()->getLastOpenLevel() : 0;
        KontagentService::sendEvent2(KontagentEventConstants::EVT_INVITE_FRIENDS,
                                     {{"st1", ids.size()}, {"st3", "popInviteFriends"}, {"l", lastOpen}});
        if (api) api->addRequest(Locale::getText(key), Locale::getText(key + "_title"), "", ids);
    } else if (api) {
        // Runs after this popup is gone, with the ids of this press.
        const std::string kind = _type == ASK_UNLOCK ? UserInbox::REQUEST_UNLOCK : UserInbox::REQUEST_LIFE;
        api->addRequest(Locale::getText(key), Locale::getText(key + "_title"), "", ids,
                        [ids, kind](const std::any&) { BatchRequestService::getInstance().sendRequests(ids, kind); });
    }
    closePopup();
}

}  // namespace tozzle
