#pragma once
// The social-network button: the fixed background "pop/btn_2" with the label moved right to
// leave room for the network's mark, in a box from 130 design units after the background's
// left edge to 60 before its right edge, as high as the background. The label is the bitmap
// font "tozzle_font" at 90 design units, white, centred, its font shrinking as far as needed
// to fit the box. Touches as CustomButtonWithIcon: the sound and 1.05 times the size when a
// touch begins, back to 1 when it ends; no press event of its own.
#include <optional>
#include <string>

#include "game/Services/utils/SoundEntry.h"
#include "platform/display/Image.h"
#include "game/Common/Utils/PressScaledButton.h"
#include "platform/display/TextField.h"

namespace tozzle {

class CustomButtonForFacebook : public PressScaledButton {
public:
    static constexpr const char* BACKGROUND = "pop/btn_2";
    static constexpr double LABEL_LEFT = 130;     // design units free left of the label
    static constexpr double LABEL_MARGINS = 190;  // design units left and right of it together

    // No sound: SND_CLICK_V1. Throws std::invalid_argument when the background texture is
    // not loaded (the look-up reports it first).
    explicit CustomButtonForFacebook(std::string text = "", std::optional<SoundEntry> sound = std::nullopt);

    const std::string& text() const { return _butText->text(); }

private:
    platform::ImagePtr _Button;
    platform::TextFieldPtr _butText;
};

}  // namespace tozzle
