#include "game/Common/Popups/BaseNotificationClass.h"

#include "game/Common/Configs/AppConfig.h"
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
    _content->setPosition(AppConfig::stageWidth() / 2, AppConfig::stageHeight() / 2);
}

}  // namespace tozzle
