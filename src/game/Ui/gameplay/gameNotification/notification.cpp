/*
 * Holds the open and close animations of the notices and the helpers they are built with.
 * showNotification and hideNotification both run on the board's juggler and share _tw, so
 * whichever is called last replaces the other. The static helpers find the board and the notices
 * layer, and make pictures, labels and strips that can be added even when a texture is missing.
 */
#include "game/Ui/gameplay/gameNotification/notification.h"

#include <algorithm>
#include <cmath>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/GamePlay/Grid.h"
#include "game/Main.h"
#include "platform/display/Transitions.h"
#include "platform/display/ViewModeEvent.h"

namespace tozzle {

notification::notification() {
    addEventListener(platform::ViewModeEvent::VIEWMODE_CHANGE, [this](platform::Event& e) { updateView(e); });
}

void notification::updateView(platform::Event&) { setPosition(AppConfig::stageWidth() / 2, AppConfig::stageHeight() / 2); }

// The tween starts from the current scale and alpha, so a notice that should grow from nothing
// sets both to zero beforehand. Without a board nothing moves and the callback is not called. The
// notice must already be owned by a shared_ptr.
void notification::showNotification(std::function<void()> showCallback, double scaleY) {
    auto g = grid();
    if (!g || !g->gameplayJuggler) return;
    // A tween still in progress would go on setting the same scale and alpha as the new one.
    if (_tw) g->gameplayJuggler->remove(_tw);
    _tw = g->gameplayJuggler->tween(std::static_pointer_cast<notification>(shared_from_this()), SHOW_TIME,
                                    &platform::Transitions::easeOutBack);
    _tw->animate(platform::Tween::Property::ScaleY, scaleY).animate(platform::Tween::Property::Alpha, 1);
    if (showCallback) _tw->setOnComplete(std::move(showCallback));
}

void notification::hideNotification(std::function<void()> showCallback) {
    auto g = grid();
    if (!g || !g->gameplayJuggler) return;
    if (_tw) g->gameplayJuggler->remove(_tw);
    _tw = g->gameplayJuggler->tween(std::static_pointer_cast<notification>(shared_from_this()), HIDE_TIME,
                                    &platform::Transitions::easeInBack);
    _tw->animate(platform::Tween::Property::ScaleY, 0).animate(platform::Tween::Property::Alpha, 0);
    if (showCallback) _tw->setOnComplete(std::move(showCallback));
}

int notification::minW() { return static_cast<int>(std::min(AppConfig::stageWidth(), AppConfig::stageHeight())); }

// For a longer side of 1000 and a picture 300 wide this gives 4 + 1 = 5. Placed 298 apart, the
// five span 1492, so the extra copy also makes up for the overlaps. A missing or zero-width
// picture counts as one and avoids the division.
int notification::partsNeed(const std::string& textureName) {
    auto texture = ResourceManager::am().getTexture(textureName);
    const double w = texture ? texture->width() : 0;
    if (w <= 0) return 1;
    return static_cast<int>(std::ceil(std::max(AppConfig::stageWidth(), AppConfig::stageHeight()) / w)) + 1;
}

std::shared_ptr<Grid> notification::grid() { return Grid::currentInstance(); }

platform::SpritePtr notification::layer() {
    auto g = grid();
    // Climbs from the board through its parents until one of them is the root.
    for (platform::DisplayObject* p = g ? g->parent() : nullptr; p; p = p->parent())
        if (auto* root = dynamic_cast<Main*>(p)) return root->popupNotificationlayer();
    return nullptr;
}

platform::SpritePtr notification::bannerStrip(const std::string& textureName) {
    auto strip = std::make_shared<platform::Sprite>();
    auto texture = ResourceManager::am().getTexture(textureName);
    if (!texture) return strip;
    const int n = partsNeed(textureName);
    for (int i = 0; i < n; ++i) {
        auto part = std::make_shared<platform::Image>(texture);
        part->setX((texture->width() - 2) * i);
        strip->addChild(part);
    }
    return strip;
}

platform::DisplayObjectPtr notification::centredPicture(const std::string& textureName) {
    if (auto texture = ResourceManager::am().getTexture(textureName)) {
        auto image = std::make_shared<platform::Image>(texture);
        image->setPivotX(image->width() / 2);
        image->setPivotY(image->height() / 2);
        return image;
    }
    // The empty sprite spares callers a null check when they place or add the picture.
    return std::make_shared<platform::Sprite>();
}

std::shared_ptr<platform::TextField> notification::centredLabel(double width, const std::string& text, double fontSize,
                                                               platform::TextFieldAutoSize autoSize) {
    // The box starts 1 high and gets its real size from the auto-size mode, so the pivot can be
    // centred only after that mode is set.
    auto label = std::make_shared<platform::TextField>(width, 1, text, "tozzle_font", scaled(fontSize));
    label->setHAlign(platform::HAlign::Center);
    label->setVAlign(platform::VAlign::Center);
    label->setAutoScale(true);
    label->setAutoSize(autoSize);
    label->setPivotX(label->width() / 2);
    label->setPivotY(label->height() / 2);
    return label;
}

double notification::scaled(double designUnits) { return AppConfig::resourceSize().scaleFactorMultiplier(designUnits); }

}  // namespace tozzle
