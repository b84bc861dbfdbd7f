#pragma once
// One helper slot of the unlock-location popup: an avatar in a frame and a name under it.
// Until it is given a friend it shows the "ask a friend" stand-in. Disposing it stops its
// picture listening for pictures.
#include <memory>

#include "game/Common/Popups/utils/FriendPicture.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace tozzle {

class User;

class UnlockFriendContainer : public platform::Sprite {
public:
    static constexpr const char* FRAME = "pop/ldb/avatar_frame";
    static constexpr const char* PLACEHOLDER = "pop/ldb/friend";
    static constexpr double NAME_FONT_SIZE = 60;     // design units
    static constexpr double NAME_WIDTH = 1.75;       // frame widths
    static constexpr double NAME_HEIGHT = 50;        // design units
    static constexpr double NAME_TOP = 70;           // design units below the slot's centre
    static constexpr double AVATAR_WIDTH = 0.7;      // of the frame's width

    UnlockFriendContainer();

    // Shows that friend's picture and first name; none does nothing.
    void setUser(std::shared_ptr<User> user);
    const std::shared_ptr<User>& user() const { return _avatar->user(); }

    const std::shared_ptr<FriendPicture>& avatar() const { return _avatar; }
    const platform::TextFieldPtr& label() const { return _label; }
    const platform::ImagePtr& frame() const { return _frame; }

private:
    platform::ImagePtr _frame;
    std::shared_ptr<FriendPicture> _avatar;
    platform::TextFieldPtr _label;
};

}  // namespace tozzle
