#include "game/Map/AvItem.h"

#include "game/Common/Resources/ResourceManager.h"
#include "game/Map/MapArt.h"
#include "game/profiles/User.h"

namespace tozzle {

AvItem::AvItem(std::shared_ptr<User> user) : _user(std::move(user)) {
    addEventListener(platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { onAddedToStage(); });
}

void AvItem::onAddedToStage() {
    if (_picture || !_user) return;
    // Friends' pictures come from the picture service once it exists.
    show(ResourceManager::am().getTexture(NO_PICTURE));
}

void AvItem::show(const platform::TexturePtr& texture) {
    if (!texture) return;
    if (!_picture) {
        _picture = std::make_shared<platform::Image>(texture);
        addChild(_picture);
    } else {
        _picture->setTexture(texture);
    }
    const double size = MapArt::scaled(SIZE);
    _picture->readjustSize();
    _picture->setWidth(size);
    _picture->setHeight(size);
}

void AvItem::dispose() {
    if (_picture) _picture->dispose();
    _user.reset();
    platform::Sprite::dispose();
}

}  // namespace tozzle
