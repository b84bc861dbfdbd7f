#include "game/Map/AvBridgeControl.h"

#include "game/Common/Resources/ResourceManager.h"
#include "game/Map/MapArt.h"
#include "game/profiles/User.h"

namespace tozzle {

namespace {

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
    // Friends' pictures come from the picture service once it exists.
    fit(ResourceManager::am().getTexture(NO_PICTURE));
}

void AvBridgeControl::clearUser() {
    _user.reset();
    if (!_icon) return;
    if (auto ask = ResourceManager::am().getTexture(ASK_FRIEND)) {
        _icon->setTexture(ask);
        _icon->readjustSize();
        _icon->setScale(1);
        centre(*_icon);
    }
}

void AvBridgeControl::fit(const platform::TexturePtr& texture) {
    if (!texture || !_icon) return;
    _icon->setTexture(texture);
    _icon->readjustSize();
    centre(*_icon);
    const double frameWidth = _frame ? _frame->width() : texture->width();
    _icon->setScale(frameWidth * ICON_WIDTH / texture->width());
}


}  // namespace tozzle
