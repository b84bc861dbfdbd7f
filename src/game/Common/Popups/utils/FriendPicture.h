#pragma once
// A friend's avatar picture in a popup: the friend's picture from the picture service, or a
// stand-in until it has one. It listens for the pictures the service makes and takes its
// friend's when it comes; each time the picture changes, the owner's fit places it again.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/Image.h"

namespace tozzle {

class User;

class FriendPicture : public platform::Image {
public:
    static constexpr const char* NO_PICTURE = "pop/ldb/no_picture";
    using Fit = std::function<void(FriendPicture&)>;

    // Shows `placeholder` until setUser.
    FriendPicture(const std::string& placeholder, Fit fit);

    // Shows the user's picture, or NO_PICTURE until it is ready; none does nothing.
    void setUser(std::shared_ptr<User> user);
    const std::shared_ptr<User>& user() const { return _user; }

    // Stops listening for pictures.
    void dispose() override;

private:
    void show(platform::TexturePtr texture);
    void onPicture(const platform::Event& event);

    Fit _fit;
    std::shared_ptr<User> _user;
    platform::ListenerHandle _pictureListener;
};

}  // namespace tozzle
