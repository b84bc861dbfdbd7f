/*
 * Gives derived buttons a container to fill, then centres it, listens for touches and answers them
 * with sound and scale.
 */
#include "game/Common/Utils/PressScaledButton.h"

#include "game/Common/Utils/ButtonSound.h"
#include "game/Common/Utils/CustomButton.h"
#include "game/Services/SoundService.h"
#include "platform/display/TouchEvent.h"

namespace tozzle {

PressScaledButton::PressScaledButton(std::optional<SoundEntry> sound)
    : _butContayner(std::make_shared<platform::Sprite>()), _sound(sound.value_or(SoundService::SND_CLICK_V1)) {}

void PressScaledButton::finishContainer() {
    addChild(_butContayner);
    _butContayner->alignPivot();
    // The pivot is the centre, so placing it at half the size keeps the content's top left corner
    // at the button's origin.
    _butContayner->setPosition(_butContayner->width() / 2, _butContayner->height() / 2);
    addEventListener(platform::TouchEvent::TOUCH,
                     [this](platform::Event& e) { onTouch(static_cast<platform::TouchEvent&>(e)); });
}

void PressScaledButton::onTouch(platform::TouchEvent& event) {
    if (event.getTouch(this, platform::TouchPhase::Began)) {
        ButtonSound::play(_sound);
        // The container is scaled, not the button, so a scale set on the button by its owner is
        // kept.
        _butContayner->setScale(CustomButton::PRESS_SCALE);
    } else if (event.getTouch(this, platform::TouchPhase::Ended)) {
        _butContayner->setScale(1);
    }
}

}  // namespace tozzle
