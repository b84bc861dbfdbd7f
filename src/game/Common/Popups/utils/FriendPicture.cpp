/*
 * Keeps an avatar image in step with the picture service. setUser and onPicture both go through
 * show, which swaps the texture and then runs the owner's fit.
 */
#include "game/Common/Popups/utils/FriendPicture.h"

#include "game/Common/Preloader/SceneTexture.h"
#include "game/Services/PictureService.h"
#include "game/profiles/User.h"

namespace tozzle {

FriendPicture::FriendPicture(const std::string& placeholder, Fit fit)
    : platform::Image(SceneTexture::get(placeholder)), _fit(std::move(fit)) {
    setTouchable(false);
    // The fit runs during construction, so whatever it captures must be ready by then.
    if (_fit) _fit(*this);
}

void FriendPicture::setUser(std::shared_ptr<User> user) {
    if (!user) return;
    _user = std::move(user);
    auto& pictures = PictureService::getInstance();
    auto texture = pictures.getTexture(*_user);
    show(texture ? texture : SceneTexture::get(NO_PICTURE));
    // One listener serves later users too, since onPicture compares with the current _user.
    if (!_pictureListener.active())
        _pictureListener = listenTo(pictures, PictureService::ADDED_NEW_PICTURE,
                                    [this](platform::Event& e) { onPicture(e); });
}

void FriendPicture::onPicture(const platform::Event& event) {
    const auto* id = event.dataAs<std::string>();
    // The event's data is a user's uuid; pictures of other users are ignored.
    if (!id || !_user || *id != _user->uuid()) return;
    if (auto texture = PictureService::getInstance().getTexture(*_user)) show(texture);
}

void FriendPicture::show(platform::TexturePtr texture) {
    if (!texture) return;
    setTexture(std::move(texture));
    if (_fit) _fit(*this);
}

void FriendPicture::dispose() {
    _pictureListener.remove();
    _user.reset();
    platform::Image::dispose();
}

}  // namespace tozzle
