#pragma once
// The texts of the small dialogs: a box in the bitmap font, white, centred both ways, the
// font shrinking until the text fits the box.
#include <memory>
#include <string>

#include "platform/display/TextField.h"

namespace tozzle {

class DialogText {
public:
    // A box of `width` by `height` stage units holding the text of `key` at `fontSize`
    // design units.
    static std::shared_ptr<platform::TextField> make(const std::string& key, double fontSize, double width, double height);
    // The same box holding `text` itself.
    static std::shared_ptr<platform::TextField> plain(const std::string& text, double fontSize, double width, double height);
};

}  // namespace tozzle
