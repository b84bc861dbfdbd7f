#pragma once
// The popup that sends friends a social-network request: an invitation to friends who do
// not play, or a request to playing friends for help with a location or for lives. It lists
// up to 50 of those friends, picked at random at each opening; after an ask has been sent
// the game server records the requests. It closes as soon as the dialog is asked for.
#include <any>
#include <string>
#include <vector>

#include "game/Common/Popups/utils/InvitePaneItem.h"
#include "game/Common/Popups/utils/PopCheckList.h"

namespace tozzle {

class PopInviteFriends : public PopCheckList {
public:
    static constexpr const char* INVITE_FRIENDS = "invite_friends";
    static constexpr const char* ASK_UNLOCK = "ask_unlock";
    static constexpr const char* ASK_LIVES = "ask_lives";
    static constexpr std::size_t MAX_FRIENDS = 50;

    // The data it opens with; no data is an invitation.
    struct Data {
        std::string type = INVITE_FRIENDS;
    };

    bool init(std::any data = {}) override;

    const std::string& type() const { return _type; }

protected:
    void updateView(platform::Event& event) override;
    void onTouch(platform::TouchEvent& event) override;

private:
    void send();

    std::string _type = INVITE_FRIENDS;
};

}  // namespace tozzle
