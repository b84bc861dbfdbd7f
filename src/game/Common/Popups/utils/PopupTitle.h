#pragma once
// The title of a full-screen popup: a line in the bitmap font at 90 design units, white,
// shrunk to fit. It lies in the popup itself, not in its content: taken out before the
// layout and put back after it as the popup's second child (above the backdrop, below the
// content), as wide as the stage less two right-cloud widths times the content's scale,
// centred on the backdrop, its top 30 design units below the stage's top.
#include <memory>
#include <string>

#include "platform/display/TextField.h"

namespace tozzle {

class PopBaseClass;

class PopupTitle {
public:
    static constexpr double FONT_SIZE = 90;  // design units
    static constexpr double TOP = 30;        // design units

    static std::shared_ptr<platform::TextField> make(const std::string& key);
    static void takeOut(PopBaseClass& popup, platform::TextField& title);
    static void putBack(PopBaseClass& popup, const std::shared_ptr<platform::TextField>& title);
};

}  // namespace tozzle
