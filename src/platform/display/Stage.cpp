/*
 * Handles the root's view mode, frame ticks, hits and bounds, the last two from the stage's own
 * size. A mode change collects the listeners first and then delivers to that list, while a frame
 * tick broadcasts a single event.
 */
#include "platform/display/Stage.h"

#include "platform/display/EnterFrameEvent.h"
#include "platform/display/ViewMode.h"
#include "platform/display/ViewModeEvent.h"

namespace platform {

// A square stage starts in landscape.
Stage::Stage(double width, double height, std::uint32_t color)
    : stageWidth_(width), stageHeight_(height), color_(color),
      viewMode_(height > width ? ViewMode::PORTRAIT : ViewMode::LANDSCAPE) {}

void Stage::setViewMode(const std::string& mode) {
    if (mode == viewMode_) return;
    viewMode_ = mode;
    ListenerList receivers;
    collectListeners(*this, ViewModeEvent::VIEWMODE_CHANGE, receivers);
    deliverViewMode(receivers);
}

void Stage::deliverViewMode(const ListenerList& receivers) {
    for (DisplayObject* r : receivers.objects) {
        // Checked just before each delivery, since an earlier listener may have disposed or
        // removed this one.
        if (r->isDisposed() || r->stage() != this) continue;
        // Built per receiver from the member, so if a listener changes the mode, later receivers
        // get the new one.
        ViewModeEvent event(viewMode_);
        r->dispatchEvent(event);
    }
}

void Stage::advanceTime(double seconds) {
    EnterFrameEvent event(seconds);
    broadcastEvent(event);
}

DisplayObject* Stage::hitTest(const Point& point) {
    if (!visible() || !touchable()) return nullptr;
    if (point.x < 0 || point.y < 0 || point.x > stageWidth_ || point.y > stageHeight_) return nullptr;
    DisplayObject* hit = DisplayObjectContainer::hitTest(point);
    return hit ? hit : this;
}

Rectangle Stage::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformRect({0, 0, stageWidth_, stageHeight_});
}

}  // namespace platform
