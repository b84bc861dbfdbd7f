/*
 * Turns the vertical alignment into a ratio from 0 to 1 and has arrangeLine place the items along
 * x.
 */
#include "platform/controls/HorizontalLayout.h"

namespace platform {

ContentSize HorizontalLayout::arrange(const std::vector<DisplayObjectPtr>& items, double viewWidth, double viewHeight) {
    const double ratio = verticalAlign_ == VAlign::Top ? 0 : verticalAlign_ == VAlign::Center ? 0.5 : 1;
    return arrangeLine(items, viewWidth, viewHeight, true, ratio);
}

}  // namespace platform
