#pragma once
// A view onto content larger than itself: the content is clipped to the view and scrolls
// under the finger.
//
// - Items go into content(), where the layout (if any) places them; without a layout they
//   stay where they are put. Children added to the container itself stand still above the
//   content, clipped to the view (a message over an empty list, for one).
// - A touch that begins anywhere in the view starts a drag only once it has moved
//   kDragThreshold units along an axis that can scroll, so a tap on a row still reaches the
//   row as a tap. Every touch reaches the row it began on (touch events bubble up here);
//   buttons and check boxes inside let go of a touch once it drags the container.
// - On release the content is thrown at the finger's speed and slows down on the frame
//   clock; it stops at the edges: the scroll position always stays in [0, max].
// - scrollToPosition moves to a position over a time, on the engine's shared clock.
// - SCROLL is dispatched whenever the position changes, SCROLL_COMPLETE when a throw or a
//   timed scroll comes to rest.
//
// The layout is redone before the next frame when items come or go, when the view changes
// size, or after invalidate(); validate() does it at once.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/controls/Layout.h"
#include "platform/display/Sprite.h"

namespace platform {

class TouchEvent;
class Tween;

enum class ScrollPolicy {
    Auto,  // scrolls by touch when the content is larger than the view along the axis
    Off,   // never scrolls by touch along the axis
};

class ScrollContainer : public Sprite {
public:
    static constexpr const char* SCROLL = "scroll";
    static constexpr const char* SCROLL_COMPLETE = "scrollComplete";

    static constexpr double kDragThreshold = 10;      // local units a touch moves before it drags
    static constexpr double kThrowFriction = 0.05;    // share of a throw's speed left after a second
    static constexpr double kMinThrowSpeed = 20;      // units a second: slower throws stop
    static constexpr double kVelocityWindow = 0.1;    // seconds of finger movement a throw takes its speed from

    ScrollContainer();
    ~ScrollContainer() override;

    // ---- view ----------------------------------------------------------------------------------
    // The view's size in local units; setWidth and setHeight set it (they do not scale).
    void setSize(double width, double height);
    void setWidth(double width) override { setSize(width, viewHeight_); }
    void setHeight(double height) override { setSize(viewWidth_, height); }
    double viewWidth() const { return viewWidth_; }
    double viewHeight() const { return viewHeight_; }

    // ---- content -------------------------------------------------------------------------------
    DisplayObjectContainer& content();
    const std::shared_ptr<Layout>& layout() const { return layout_; }
    void setLayout(std::shared_ptr<Layout> layout);
    void invalidate() {
        layoutValid_ = false;
        DrawRevision::bump();
    }
    void validate();  // lays the content out now when something changed
    // The content's size as of the last layout.
    double contentWidth() const { return contentSize_.width; }
    double contentHeight() const { return contentSize_.height; }

    // ---- scrolling -----------------------------------------------------------------------------
    ScrollPolicy horizontalScrollPolicy() const { return horizontalPolicy_; }
    void setHorizontalScrollPolicy(ScrollPolicy policy) { horizontalPolicy_ = policy; }
    ScrollPolicy verticalScrollPolicy() const { return verticalPolicy_; }
    void setVerticalScrollPolicy(ScrollPolicy policy) { verticalPolicy_ = policy; }

    double horizontalScrollPosition() const { return scrollX_; }
    double verticalScrollPosition() const { return scrollY_; }
    // Clamped to [0, max]; they stop a throw or timed scroll that runs.
    void setHorizontalScrollPosition(double x);
    void setVerticalScrollPosition(double y);
    // How far the content scrolls: its size less the view's, at least 0 (lays out first).
    double maxHorizontalScrollPosition();
    double maxVerticalScrollPosition();

    // Moves to (x, y), clamped to [0, max], over `duration` seconds with an ease-out curve;
    // at once when the duration is 0 or less or no engine runs. Stops a throw or an earlier
    // timed scroll; a new touch stops this one.
    void scrollToPosition(double x, double y, double duration);
    // Stops a throw or timed scroll where it is.
    void stopScrolling();
    bool isDragging() const { return dragging_; }
    bool isScrolling() const { return dragging_ || throwing_ || timedScroll_ != nullptr; }

    // True when a scroll container holding `object` is dragging with touch `touchId`: the
    // touch is the container's, and controls inside it should leave it alone.
    static bool isTouchScrolling(const DisplayObject& object, int touchId);

    // ---- display object ------------------------------------------------------------------------
    // The view is the container's bounds and touch area, empty parts included.
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    void render(Painter& painter) override;
    void dispose() override;

private:
    class Viewport;
    struct Sample {
        double time;
        Point point;
    };

    void onTouch(TouchEvent& event);
    void beginTouch(int id, const Point& at, double time);
    void endTouch();
    void onEnterFrame(double seconds);
    double maxX() const { return contentSize_.width > viewWidth_ ? contentSize_.width - viewWidth_ : 0; }
    double maxY() const { return contentSize_.height > viewHeight_ ? contentSize_.height - viewHeight_ : 0; }
    bool canScrollX() const { return horizontalPolicy_ == ScrollPolicy::Auto && maxX() > 0; }
    bool canScrollY() const { return verticalPolicy_ == ScrollPolicy::Auto && maxY() > 0; }
    // Moves the content; clamps, and dispatches SCROLL when the position changed.
    void moveTo(double x, double y);
    void startThrow();
    void finishMotion();

    std::shared_ptr<Viewport> viewport_;
    std::shared_ptr<Layout> layout_;
    double viewWidth_ = 0, viewHeight_ = 0;
    ContentSize contentSize_;
    bool layoutValid_ = false;
    ScrollPolicy horizontalPolicy_ = ScrollPolicy::Auto, verticalPolicy_ = ScrollPolicy::Auto;
    double scrollX_ = 0, scrollY_ = 0;

    // The touch being followed: where it was when it began (or started to drag) and the
    // scroll position then, and its recent positions for the throw.
    int touchId_ = -1;
    bool dragging_ = false;
    Point anchor_, anchorScroll_;
    std::vector<Sample> samples_;

    bool throwing_ = false;
    double velocityX_ = 0, velocityY_ = 0;  // of the scroll position, units a second
    std::shared_ptr<Tween> timedScroll_;
    std::uint64_t timedScrollId_ = 0;      // tells a stale tween's callbacks from the current one's
};

using ScrollContainerPtr = std::shared_ptr<ScrollContainer>;

}  // namespace platform
