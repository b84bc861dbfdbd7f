#pragma once
// The text panel of a tutorial step: its background and a centred white text that shrinks
// to fit its box.
#include <memory>
#include <string>

#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace tozzle {

class PannelControl : public platform::Sprite {
public:
    static constexpr double TEXT_X = 270, TEXT_Y = 98;           // design units
    static constexpr double TEXT_W = 600, TEXT_H = 180;          // design units
    static constexpr double FONT_SIZE = 40;                      // design units

    explicit PannelControl(const std::string& text);

    std::shared_ptr<platform::TextField> _lbTF;
};

}  // namespace tozzle
