#pragma once
// A button of a background, an icon and a label: icon and label stand side by side, 10 design
// units apart, the pair centred on the background (a label too long overhangs it on both
// sides). The label is the bitmap font "tozzle_font" at 90 design units, white, centred in
// the background's full height. A touch beginning on the button plays its sound and shows it
// 1.05 times larger about its centre until the touch ends. It raises no press event of its own
// and lays itself out once: a screen that needs another label builds another button.
#include <optional>
#include <string>

#include "game/Services/utils/SoundEntry.h"
#include "platform/display/Image.h"
#include "game/Common/Utils/PressScaledButton.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"

namespace tozzle {

class CustomButtonWithIcon : public PressScaledButton {
public:
    static constexpr double GAP = 10;  // design units between icon and label

    // No sound: SND_CLICK_V1. Throws std::invalid_argument when the background or the icon
    // is null.
    CustomButtonWithIcon(platform::TexturePtr background, std::string text, platform::TexturePtr icon,
                         std::optional<SoundEntry> sound = std::nullopt);

    const std::string& text() const { return _butText->text(); }

private:
    platform::ImagePtr _Button;
    platform::ImagePtr _butIcon;
    platform::TextFieldPtr _butText;
};

}  // namespace tozzle
