/*
 * Shows a friend's picture or the ask-a-friend picture in one slot by changing the texture of a
 * single image that lies under the frame. setUser() shows what the picture service holds, or a
 * substitute, and then listens for pictures that arrive later; clearUser() ends the listening and
 * restores the ask texture.
 */
#include "game/Map/AvBridgeControl.h"

#include "game/Common/Resources/ResourceManager.h"
#include "game/Map/MapArt.h"
#include "game/Services/PictureService.h"
#include "game/profiles/User.h"

namespace tozzle {

namespace {

// The pivot comes from the texture's size, so it has to be set again after every change of
// texture.
void centre(platform::Image& image) {
    image.setPivotX(image.texture()->width() / 2);
    image.setPivotY(image.texture()->height() / 2);
}

}  // namespace

AvBridgeControl::AvBridgeControl() {
    _frame = MapArt::image(FRAME);
    _icon = MapArt::image(ASK_FRIEND);
    if (_icon) {
        centre(*_icon);
        addChild(_icon);
    }
    if (_frame) {
        centre(*_frame);
        addChild(_frame);
    }
}

void AvBridgeControl::setUser(const std::shared_ptr<User>& user) {
    if (!user) return;
    _user = user;
    auto& pictures = PictureService::getInstance();
    auto texture = pictures.getTexture(*user);
    fit(texture ? texture : ResourceManager::am().getTexture(NO_PICTURE));
    // One listener serves successive users, because onPicture() compares the event's id with the
    // user held at that moment.
    if (!_pictureListener.active())
        _pictureListener = listenTo(pictures, PictureService::ADDED_NEW_PICTURE,
                                    [this](platform::Event& e) { onPicture(e); });
}

void AvBridgeControl::clearUser() {
    _user.reset();
    _pictureListener.remove();
    if (!_icon) return;
    if (auto ask = ResourceManager::am().getTexture(ASK_FRIEND)) {
        _icon->setTexture(ask);
        _icon->readjustSize();
        // Undoes the scale that fit() left for the friend's picture.
        _icon->setScale(1);
        centre(*_icon);
    }
}

void AvBridgeControl::onPicture(const platform::Event& event) {
    const auto* id = event.dataAs<std::string>();
    if (!id || !_user || *id != _user->uuid()) return;
    if (auto texture = PictureService::getInstance().getTexture(*_user)) fit(texture);
}

void AvBridgeControl::fit(const platform::TexturePtr& texture) {
    if (!texture || !_icon) return;
    _icon->setTexture(texture);
    _icon->readjustSize();
    centre(*_icon);
    // With a frame 100 wide and a texture 50 wide the scale is 100 * 0.8 / 50 = 1.6, which shows
    // the picture 80 wide. Without a frame the texture's width cancels out and the scale is 0.8.
    const double frameWidth = _frame ? _frame->width() : texture->width();
    _icon->setScale(frameWidth * ICON_WIDTH / texture->width());
}

void AvBridgeControl::dispose() {
    _pictureListener.remove();
    platform::Sprite::dispose();
}

}  // namespace tozzle
