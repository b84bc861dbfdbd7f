#pragma once
// The quit-level confirmation that the side bar shows in its open panel in place of its
// buttons: a title, an icon, Exit and Cancel. Exit ends the running level as quit; both
// close the bar. The side bar owns it and removes it.
#include <functional>
#include <memory>

#include "game/Common/Utils/CustomButton.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace platform {
class TouchEvent;
}

namespace tozzle {

class SideBarControl;

class ExitConfirm : public platform::Sprite {
public:
    static constexpr double TITLE_FONT_SIZE = 100;

    ExitConfirm(SideBarControl& bar, double openWidth);

    // Centres the pivot and stands in the middle of the open panel.
    void updatePosition();

    const std::shared_ptr<CustomButton>& exitButton() const { return _btnExit; }
    const std::shared_ptr<CustomButton>& cancelButton() const { return _btnCancel; }
    const std::shared_ptr<platform::TextField>& title() const { return _title; }

private:
    void onTouch(platform::TouchEvent& event);

    SideBarControl& _bar;
    double _openWidth;
    std::shared_ptr<platform::TextField> _title;
    platform::ImagePtr _icon;
    std::shared_ptr<CustomButton> _btnExit, _btnCancel;
};

}  // namespace tozzle
