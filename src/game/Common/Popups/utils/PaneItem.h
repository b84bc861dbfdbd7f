#pragma once
// A row of the invite and inbox lists, left to right on the slot background: a check box
// (unticked at first), a friend's avatar in a frame, a message and, for some rows, a kind
// icon. The list spaces its rows by counting each one a little higher than it is drawn.
#include <memory>
#include <string>

#include "game/Common/Popups/utils/FriendPicture.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/LayoutItem.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace tozzle {

class User;

class PaneItem : public platform::Sprite, public platform::LayoutItem {
public:
    static constexpr const char* BACKGROUND = "pop/slot";
    static constexpr const char* CHECK_SKIN = "pop/check-slot";
    static constexpr const char* CHECK_TICK = "pop/check";
    static constexpr const char* FRAME = "pop/ldb/avatar_frame";
    static constexpr double AVATAR_SIZE = 110;       // design units
    static constexpr double MESSAGE_FONT_SIZE = 60;  // design units
    static constexpr double ROW_SPACING = 30;        // design units counted below each row
    static constexpr double MARGIN = 20;             // design units between the row's parts

    const platform::CheckBoxPtr& checkBox() const { return _checkBox; }
    const std::shared_ptr<FriendPicture>& avatar() const { return _avatar; }
    const platform::TextFieldPtr& message() const { return _message; }

    double layoutWidth() const override;
    double layoutHeight() const override;

protected:
    // The row of `user` (may be none: the stand-in picture stays), its message and, unless
    // "", its kind icon.
    PaneItem(const std::shared_ptr<User>& user, const std::string& message, const std::string& icon = "");

private:
    platform::ImagePtr _background, _frame, _icon;
    platform::CheckBoxPtr _checkBox;
    std::shared_ptr<FriendPicture> _avatar;
    platform::TextFieldPtr _message;
};

}  // namespace tozzle
