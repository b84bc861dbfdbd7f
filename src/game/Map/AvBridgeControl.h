#pragma once
// One friend slot of a location lock: a frame over the friend's picture, or over the
// ask-a-friend picture while the slot has no friend; both centred on the slot's origin.
#include <memory>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace tozzle {

class User;

class AvBridgeControl : public platform::Sprite {
public:
    static constexpr const char* FRAME = "map/av_frame";
    static constexpr const char* ASK_FRIEND = "map/friend_ask";
    static constexpr const char* NO_PICTURE = "map/no_picture";
    static constexpr double ICON_WIDTH = 0.8;   // of the frame's width

    AvBridgeControl();

    // Shows the user's picture; none changes nothing.
    void setUser(const std::shared_ptr<User>& user);
    // Back to the ask-a-friend picture, with no user.
    void clearUser();
    const std::shared_ptr<User>& user() const { return _user; }
    const platform::ImagePtr& icon() const { return _icon; }

    void dispose() override;

private:
    void onPicture(const platform::Event& event);
    // Shows a texture centred, its width a share of the frame's.
    void fit(const platform::TexturePtr& texture);

    platform::ImagePtr _frame;
    platform::ImagePtr _icon;
    std::shared_ptr<User> _user;
    platform::ListenerHandle _pictureListener;
};

}  // namespace tozzle
