#pragma once
// A row of the inbox: one gift or request from a friend, with the sender's picture, a
// message by kind and an icon of a life or of an unlock.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/Common/Popups/utils/PaneItem.h"

namespace tozzle {

class FriendProfile;

class InboxPaneItem : public PaneItem {
public:
    static constexpr const char* GIFTS = "gifts";
    static constexpr const char* REQUESTS = "requests";

    // An inbox entry and the group it came from, which is also the kind the batch queue
    // and the inbox take.
    struct Data {
        std::string type;        // "life" or "unlock"
        std::string fromUserId;
        nlohmann::json value;
        std::string id;
        std::string gr;          // GIFTS or REQUESTS
    };

    explicit InboxPaneItem(Data data);

    const Data& data() const { return _data; }
    // The in-game friend who sent it, or none.
    const std::shared_ptr<FriendProfile>& sender() const { return _sender; }

    // The message of an entry from that sender (may be none).
    static std::string messageOf(const Data& data, const FriendProfile* sender);

private:
    InboxPaneItem(Data data, std::shared_ptr<FriendProfile> sender);

    Data _data;
    std::shared_ptr<FriendProfile> _sender;
};

}  // namespace tozzle
