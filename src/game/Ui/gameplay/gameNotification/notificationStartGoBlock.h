#pragma once
// The level loading screen's tile of one goal: its panel, icon and target number.
#include <string>

#include "platform/display/Sprite.h"

namespace tozzle {

class notificationStartGoBlock : public platform::Sprite {
public:
    static constexpr double FONT_SIZE = 48;  // design units

    notificationStartGoBlock(const std::string& icon, const std::string& text);

    platform::DisplayObjectPtr bg;
};

}  // namespace tozzle
