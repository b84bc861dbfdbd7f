#pragma once
// The lose notice's tile of one goal: its panel, the player's progress toward it, its icon
// and a checker box holding the done ("yes") or not-done ("no") mark.
#include <string>

#include "platform/display/Sprite.h"

namespace tozzle {

class notificationLoseGoBlock : public platform::Sprite {
public:
    static constexpr double FONT_SIZE = 95;       // design units
    static constexpr double CHECKER_GAP = 40;     // design units right of the panel

    notificationLoseGoBlock(const std::string& icon, const std::string& text, bool done);

    platform::DisplayObjectPtr bg;
    platform::DisplayObjectPtr icon;
    std::string mark;  // "yes" or "no"
    std::string text;
};

}  // namespace tozzle
