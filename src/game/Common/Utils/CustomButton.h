#pragma once
// The game's image button: the control kit's button with the game's label (the bitmap font
// "tozzle_font" at 90 design units, white, centred), drawn 1.05 times its size while held,
// and a click sound when a touch begins on it while it is enabled. The sound does not wait
// for the end of the touch: the screen acts on the touch phases itself (as a rule the end),
// so sound and action are independent. Label, textures and press scale may be changed later.
#include <optional>
#include <string>

#include "game/Services/utils/SoundEntry.h"
#include "platform/controls/Button.h"
#include "platform/display/Texture.h"

namespace platform {
class TouchEvent;
}

namespace tozzle {

class CustomButton : public platform::Button {
public:
    static constexpr double PRESS_SCALE = 1.05;
    static constexpr double FONT_SIZE = 90;  // design units
    static constexpr const char* FONT_NAME = "tozzle_font";

    // No down texture: the up texture shows while pressed. No sound: SND_CLICK_V1.
    // Throws std::invalid_argument when the up texture is null.
    explicit CustomButton(platform::TexturePtr up, std::string text = "", platform::TexturePtr down = nullptr,
                          std::optional<SoundEntry> sound = std::nullopt);

    const SoundEntry& sound() const { return _sound; }

private:
    void onTouch(platform::TouchEvent& event);

    SoundEntry _sound;
};

}  // namespace tozzle
