#pragma once
// The map's inbox button: the button picture with a badge counting the inbox's messages in
// its corner. The map panels place it and act on its touches.
#include <memory>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace tozzle {

class InboxControl : public platform::Sprite {
public:
    static constexpr int MAX_SHOWN = 99;
    static constexpr double FONT_SIZE = 80;

    InboxControl();

    // No badge for 0 or less; above MAX_SHOWN the badge reads MAX_SHOWN.
    void setMsgCount(int count);

    const platform::ImagePtr& button() const { return _button; }
    const platform::ImagePtr& badge() const { return _badge; }
    const std::shared_ptr<platform::TextField>& badgeText() const { return _badgeText; }

private:
    platform::ImagePtr _button, _badge;
    std::shared_ptr<platform::TextField> _badgeText;
};

}  // namespace tozzle
