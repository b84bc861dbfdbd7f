#pragma once
// A row of the invite list: a friend to pick, shown by picture and first name.
#include <memory>

#include "game/Common/Popups/utils/PaneItem.h"

namespace tozzle {

class FriendProfile;

class InvitePaneItem : public PaneItem {
public:
    struct Data {
        std::shared_ptr<FriendProfile> user;
    };

    explicit InvitePaneItem(Data data);

    const Data& data() const { return _data; }

private:
    Data _data;
};

}  // namespace tozzle
