/*
 * Builds the parts the small dialogs share: the veil, the content sprite above it, the panel, and
 * buttons placed by their middle. A dialog calls addVeilAndContent first, because the other
 * helpers put their parts into _content and centreOnStage also resizes _veil. The constructor
 * creates none of these; it only connects the view-mode event to updateView, which is virtual, so
 * the event reaches the dialog's own layout.
 */
#include "game/Common/Popups/BaseNotificationClass.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "platform/display/ViewModeEvent.h"

namespace tozzle {

BaseNotificationClass::BaseNotificationClass() {
    addEventListener(platform::ViewModeEvent::VIEWMODE_CHANGE, [this](platform::Event& e) { updateView(e); });
}

void BaseNotificationClass::updateView(platform::Event&) {}

void BaseNotificationClass::addVeilAndContent() {
    _veil = std::make_shared<platform::Quad>(AppConfig::stageWidth(), AppConfig::stageHeight(), 0x000000);
    _veil->setAlpha(VEIL_ALPHA);
    addChild(_veil);
    _content = std::make_shared<platform::Sprite>();
    addChild(_content);
}

void BaseNotificationClass::centreOnStage() {
    _veil->setWidth(AppConfig::stageWidth());
    _veil->setHeight(AppConfig::stageHeight());
    _content->alignPivot();
    // The position is where the pivot lands, so a 1000 by 600 stage puts it at (500, 300).
    _content->setPosition(AppConfig::stageWidth() / 2, AppConfig::stageHeight() / 2);
}

platform::ImagePtr BaseNotificationClass::addPanel() {
    auto panel = std::make_shared<platform::Image>(SceneTexture::get("pop/notification"));
    _content->addChild(panel);
    return panel;
}

std::shared_ptr<CustomButton> BaseNotificationClass::addCloseButton(const platform::Image& panel) {
    auto button = std::make_shared<CustomButton>(SceneTexture::get("pop/btn_exit2"));
    button->setPivotX(button->width() / 2);
    button->setPivotY(button->height() / 2);
    // With the pivot in its middle, the button overhangs the panel by 0.15 of its size: on an 800
    // wide panel at x 0, a 100 wide button is centred at 765 and ends at 815.
    button->setPosition(panel.x() + panel.width() - button->width() * 0.35, panel.y() + button->height() * 0.35);
    _content->addChild(button);
    return button;
}

std::shared_ptr<CustomButton> BaseNotificationClass::addButton(const std::string& texture, const std::string& label,
                                                               double x, double y) {
    auto button = std::make_shared<CustomButton>(SceneTexture::get(texture), label);
    button->setPivotX(button->width() / 2);
    button->setPivotY(button->height() / 2);
    button->setPosition(x, y);
    _content->addChild(button);
    return button;
}

}  // namespace tozzle
