#pragma once
// What the icon and social-network buttons share: their content sits in one container with
// its pivot at its centre; a touch beginning on the button plays its sound and shows the
// content 1.05 times larger until the touch ends. No press event of its own.
#include <optional>

#include "game/Services/utils/SoundEntry.h"
#include "platform/display/Sprite.h"

namespace platform {
class TouchEvent;
}

namespace tozzle {

class PressScaledButton : public platform::Sprite {
public:
    const SoundEntry& sound() const { return _sound; }

protected:
    // No sound: SND_CLICK_V1.
    explicit PressScaledButton(std::optional<SoundEntry> sound);
    // Puts the filled container on the button, centred on its pivot, and starts listening.
    void finishContainer();

    platform::SpritePtr _butContayner;
    SoundEntry _sound;

private:
    void onTouch(platform::TouchEvent& event);
};

}  // namespace tozzle
