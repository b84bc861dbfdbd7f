#pragma once
// Items from the top down, each aligned left, centred or right across the view (see Layout).
#include "platform/controls/Layout.h"
#include "platform/display/BitmapFont.h"

namespace platform {

class VerticalLayout : public Layout {
public:
    HAlign horizontalAlign() const { return horizontalAlign_; }
    void setHorizontalAlign(HAlign align) { DrawRevision::assign(horizontalAlign_, align); }

    ContentSize arrange(const std::vector<DisplayObjectPtr>& items, double viewWidth, double viewHeight) override;

private:
    HAlign horizontalAlign_ = HAlign::Left;
};

}  // namespace platform
