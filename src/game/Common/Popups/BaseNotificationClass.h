#pragma once
// Base of the small dialogs: a single panel in the middle of the stage over a translucent
// veil, never scaled, without fade or opening sound. The base subscribes updateView to the
// view-mode event on itself; each dialog lays itself out there after calling the base.
#include <memory>
#include <string>

#include "game/Common/Utils/CustomButton.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"

namespace platform {
class Event;
}

namespace tozzle {

class BaseNotificationClass : public platform::Sprite {
public:
    static constexpr double VEIL_ALPHA = 0.4;

    BaseNotificationClass();

    virtual void updateView(platform::Event& event);

    // The container of the panel.
    const platform::SpritePtr& content() const { return _content; }
    const std::shared_ptr<platform::Quad>& veil() const { return _veil; }

protected:
    // The veil below the content; both added by the dialog's constructor.
    void addVeilAndContent();
    // Stretches the veil over the stage and centres the content on it.
    void centreOnStage();
    // The panel image "pop/notification", put into the content.
    platform::ImagePtr addPanel();
    // The close button "pop/btn_exit2" on the panel's top-right corner, put into the content.
    std::shared_ptr<CustomButton> addCloseButton(const platform::Image& panel);
    // A button of that texture and label, centred on (x, y) of the content.
    std::shared_ptr<CustomButton> addButton(const std::string& texture, const std::string& label, double x, double y);

    std::shared_ptr<platform::Quad> _veil;
    platform::SpritePtr _content;
};

}  // namespace tozzle
