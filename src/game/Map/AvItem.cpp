/*
 * Shows one user's picture and asks for it only when the item reaches the stage. At that point it
 * takes the picture service's texture or a substitute and subscribes to new pictures; a later
 * event with this user's uuid replaces the texture. Both paths end in show(), which keeps the size
 * fixed.
 */
#include "game/Map/AvItem.h"

#include "game/Common/Resources/ResourceManager.h"
#include "game/Map/MapArt.h"
#include "game/Services/PictureService.h"
#include "game/profiles/User.h"

namespace tozzle {

AvItem::AvItem(std::shared_ptr<User> user) : _user(std::move(user)) {
    addEventListener(platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { onAddedToStage(); });
}

void AvItem::onAddedToStage() {
    // The group takes icons off the stage and puts them back, so this runs repeatedly; an existing
    // picture means that the image and the listener are already there.
    if (_picture || !_user) return;
    auto& pictures = PictureService::getInstance();
    auto texture = pictures.getTexture(*_user);
    show(texture ? texture : ResourceManager::am().getTexture(NO_PICTURE));
    _pictureListener = listenTo(pictures, PictureService::ADDED_NEW_PICTURE,
                                [this](platform::Event& e) { onPicture(e); });
}

void AvItem::onPicture(const platform::Event& event) {
    const auto* id = event.dataAs<std::string>();
    if (!id || !_user || *id != _user->uuid()) return;
    if (auto texture = PictureService::getInstance().getTexture(*_user)) show(texture);
}

void AvItem::show(const platform::TexturePtr& texture) {
    if (!texture) return;
    if (!_picture) {
        _picture = std::make_shared<platform::Image>(texture);
        addChild(_picture);
    } else {
        _picture->setTexture(texture);
    }
    // Width and height are both forced, so a 100 x 50 texture is shown as a square too.
    const double size = MapArt::scaled(SIZE);
    _picture->readjustSize();
    _picture->setWidth(size);
    _picture->setHeight(size);
}

void AvItem::dispose() {
    _pictureListener.remove();
    if (_picture) _picture->dispose();
    _user.reset();
    platform::Sprite::dispose();
}

}  // namespace tozzle
