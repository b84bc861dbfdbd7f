/*
 * Maps the alignment to a ratio, 0 for left, 0.5 for centre, otherwise 1, and leaves the placing
 * to arrangeLine.
 */
#include "platform/controls/VerticalLayout.h"

namespace platform {

ContentSize VerticalLayout::arrange(const std::vector<DisplayObjectPtr>& items, double viewWidth, double viewHeight) {
    const double ratio = horizontalAlign_ == HAlign::Left ? 0 : horizontalAlign_ == HAlign::Center ? 0.5 : 1;
    return arrangeLine(items, viewWidth, viewHeight, false, ratio);
}

}  // namespace platform
