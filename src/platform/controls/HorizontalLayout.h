#pragma once
// Items from the left to the right, each aligned top, centred or bottom across the view (see
// Layout).
#include "platform/controls/Layout.h"
#include "platform/display/BitmapFont.h"

namespace platform {

class HorizontalLayout : public Layout {
public:
    VAlign verticalAlign() const { return verticalAlign_; }
    void setVerticalAlign(VAlign align) { DrawRevision::assign(verticalAlign_, align); }

    ContentSize arrange(const std::vector<DisplayObjectPtr>& items, double viewWidth, double viewHeight) override;

private:
    VAlign verticalAlign_ = VAlign::Top;
};

}  // namespace platform
