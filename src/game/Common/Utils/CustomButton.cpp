/*
 * Builds the label format and press scale once, in the constructor, and listens for touches only
 * to play the click sound.
 */
#include "game/Common/Utils/CustomButton.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Utils/ButtonSound.h"
#include "game/Services/SoundService.h"
#include "platform/display/TouchEvent.h"

namespace tozzle {

CustomButton::CustomButton(platform::TexturePtr up, std::string text, platform::TexturePtr down,
                           std::optional<SoundEntry> sound)
    : Button(std::move(up), std::move(text), std::move(down)), _sound(sound.value_or(SoundService::SND_CLICK_V1)) {
    setScaleWhenDown(PRESS_SCALE);
    platform::TextFormat format;
    format.fontName = FONT_NAME;
    // Design units become the loaded resource size's pixels here; the header's sizes must not be
    // used unscaled.
    format.size = AppConfig::resourceSize().scaleFactorMultiplier(FONT_SIZE);
    format.color = 0xffffff;
    format.hAlign = platform::HAlign::Center;
    format.vAlign = platform::VAlign::Center;
    label().setTextFormat(format);
    addEventListener(platform::TouchEvent::TOUCH,
                     [this](platform::Event& e) { onTouch(static_cast<platform::TouchEvent&>(e)); });
}

void CustomButton::onTouch(platform::TouchEvent& event) {
    // Only the Began phase counts, so holding or moving the finger does not repeat the sound.
    if (enabled() && event.getTouch(this, platform::TouchPhase::Began)) ButtonSound::play(_sound);
}

}  // namespace tozzle
