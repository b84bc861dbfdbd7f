/*
 * Scrolls content larger than its view by placing an inner viewport at the negated scroll
 * position. Drags, throws, timed scrolls and the position setters meet in moveTo, which clamps,
 * moves the viewport and dispatches SCROLL. Layout is lazy: changes only mark it invalid, and
 * validate has to run before the limits from maxX and maxY are relied on. A touch passes from
 * beginTouch through the drag in onTouch to startThrow, which leaves a velocity for onEnterFrame
 * to use up. A new touch, a timed scroll or a position setter first calls stopScrolling, so two
 * motions do not fight over the position.
 */
#include "platform/controls/ScrollContainer.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Engine.h"
#include "platform/display/Juggler.h"
#include "platform/display/Painter.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/TouchProcessor.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"

namespace platform {

// The scrolled content. It draws only the items its owner's layout has in view, and tells
// its owner when items come or go so that the layout is redone.
class ScrollContainer::Viewport : public DisplayObjectContainer {
public:
    Viewport() {
        auto changed = [this](Event&) {
            if (owner) owner->invalidate();
        };
        addEventListener(Event::ADDED, changed);
        addEventListener(Event::REMOVED, changed);
    }

    void render(Painter& painter) override {
        if (!owner || !owner->layout_) {
            DisplayObjectContainer::render(painter);
            return;
        }
        // The range includes last. The child count is tested again on each pass because drawing
        // may shorten the list.
        auto [first, last] =
            owner->layout_->itemsInView(owner->scrollX_, owner->scrollY_, owner->viewWidth_, owner->viewHeight_);
        for (int i = first; i <= last && i < numChildren(); ++i) {
            DisplayObjectPtr item = children()[i];  // held: drawing may change the list
            painter.drawObject(*item);
        }
    }

    ScrollContainer* owner = nullptr;  // cleared when the owner goes first
};

ScrollContainer::ScrollContainer() : viewport_(std::make_shared<Viewport>()) {
    addChild(viewport_);
    viewport_->owner = this;
    setClipRect(Rectangle{});
    addEventListener(TouchEvent::TOUCH, [this](Event& e) { onTouch(static_cast<TouchEvent&>(e)); });
    addEventListener(Event::ENTER_FRAME, [this](Event& e) {
        if (const double* seconds = e.dataAs<double>()) onEnterFrame(*seconds);
    });
    // A touch whose end this container can no longer see must not hold it.
    addEventListener(Event::REMOVED_FROM_STAGE, [this](Event&) { endTouch(); });
}

ScrollContainer::~ScrollContainer() {
    // The viewport is shared and may outlive this object, so its bare pointer back must be
    // cleared.
    viewport_->owner = nullptr;
    stopScrolling();
}

// ---- view and content ----------------------------------------------------------------------

void ScrollContainer::setSize(double width, double height) {
    viewWidth_ = std::max(width, 0.0);
    viewHeight_ = std::max(height, 0.0);
    setClipRect(Rectangle{0, 0, viewWidth_, viewHeight_});
    invalidate();
}

DisplayObjectContainer& ScrollContainer::content() { return *viewport_; }

void ScrollContainer::setLayout(std::shared_ptr<Layout> layout) {
    layout_ = std::move(layout);
    invalidate();
}

void ScrollContainer::validate() {
    if (layoutValid_) return;
    // Set before the work, not after: moveTo below may dispatch SCROLL, and a listener that asks
    // for a maximum comes back in here. An invalidate() made meanwhile also survives for the next
    // call.
    layoutValid_ = true;
    if (layout_) {
        // A copy, so the list handed to arrange stays the same even if children come or go
        // meanwhile.
        std::vector<DisplayObjectPtr> items = viewport_->children();
        contentSize_ = layout_->arrange(items, viewWidth_, viewHeight_);
    } else if (viewport_->numChildren() == 0) {
        contentSize_ = {};
    } else {
        // Measured in the viewport's own space, so the scroll offset plays no part. The size runs
        // from the origin to the far edge: content from x 20 to 300 counts as 300 wide, and
        // anything left of 0 cannot be scrolled to.
        Rectangle b = viewport_->getBounds(viewport_.get());
        contentSize_ = {std::max(b.right(), 0.0), std::max(b.bottom(), 0.0)};
    }
    moveTo(scrollX_, scrollY_);  // the content may have shrunk under the view
}

// ---- scrolling -----------------------------------------------------------------------------

double ScrollContainer::maxHorizontalScrollPosition() {
    validate();
    return maxX();
}

double ScrollContainer::maxVerticalScrollPosition() {
    validate();
    return maxY();
}

void ScrollContainer::setHorizontalScrollPosition(double x) {
    stopScrolling();
    validate();
    moveTo(x, scrollY_);
}

void ScrollContainer::setVerticalScrollPosition(double y) {
    stopScrolling();
    validate();
    moveTo(scrollX_, y);
}

// Clamps against the last layout without validating, since validate itself calls this; other
// callers validate first where the limits may be stale. The fields and the viewport are updated
// before SCROLL goes out, so listeners see the new position.
void ScrollContainer::moveTo(double x, double y) {
    x = std::clamp(x, 0.0, maxX());
    y = std::clamp(y, 0.0, maxY());
    if (x == scrollX_ && y == scrollY_) return;
    scrollX_ = x;
    scrollY_ = y;
    viewport_->setPosition(-x, -y);
    dispatchEventWith(SCROLL);
}

void ScrollContainer::scrollToPosition(double x, double y, double duration) {
    stopScrolling();
    validate();
    x = std::clamp(x, 0.0, maxX());
    y = std::clamp(y, 0.0, maxY());
    Engine* engine = Engine::current();
    auto self = std::static_pointer_cast<ScrollContainer>(weak().lock());
    // Without a running engine or a shared owner there is nothing to tween. The jump still ends in
    // SCROLL_COMPLETE, even when the position did not change.
    if (duration <= 0 || !engine || !self) {
        moveTo(x, y);
        finishMotion();
        return;
    }
    const std::uint64_t id = ++timedScrollId_;
    const double fromX = scrollX_, fromY = scrollY_;
    timedScroll_ = engine->juggler().tween(self, duration, &Transitions::easeOut);
    // One eased ratio moves both axes, so each step is one move and one SCROLL.
    timedScroll_->animate([] { return 0.0; },
                          [this, id, fromX, fromY, x, y](double ratio) {
                              if (id != timedScrollId_) return;
                              // The last step uses the target itself, so rounding in the
                              // interpolation cannot leave the scroll a fraction short.
                              if (ratio >= 1)
                                  moveTo(x, y);
                              else
                                  moveTo(fromX + (x - fromX) * ratio, fromY + (y - fromY) * ratio);
                          },
                          1);
    timedScroll_->setOnComplete([this, id] {
        if (id != timedScrollId_) return;
        // Cleared before the event, so a SCROLL_COMPLETE listener finds isScrolling() false and
        // can start another timed scroll without losing it here.
        timedScroll_.reset();
        finishMotion();
    });
}

// Ends motion silently: no SCROLL_COMPLETE follows. The raised id makes the old tween's callbacks
// do nothing, even if no engine is there to remove it.
void ScrollContainer::stopScrolling() {
    throwing_ = false;
    velocityX_ = velocityY_ = 0;
    if (timedScroll_) {
        ++timedScrollId_;
        if (Engine* engine = Engine::current()) engine->juggler().remove(timedScroll_);
        timedScroll_.reset();
    }
}

void ScrollContainer::finishMotion() { dispatchEventWith(SCROLL_COMPLETE); }

// The walk starts at the parent, so a container passed as the object does not match itself, while
// nested containers are checked outward.
bool ScrollContainer::isTouchScrolling(const DisplayObject& object, int touchId) {
    for (const DisplayObject* p = object.parent(); p; p = p->parent())
        if (auto* scroller = dynamic_cast<const ScrollContainer*>(p))
            if (scroller->dragging_ && scroller->touchId_ == touchId) return true;
    return false;
}

// ---- touches and the frame clock -----------------------------------------------------------

void ScrollContainer::onTouch(TouchEvent& event) {
    if (const Touch* began = event.getTouch(this, TouchPhase::Began)) {
        // A new touch while one is followed: the followed one ended where this container
        // could not see it (its row was removed, say) when it is the same finger or the only
        // one left down.
        Engine* engine = Engine::current();
        const bool lost = touchId_ >= 0 && (began->id == touchId_ ||
                                            (engine && engine->touchProcessor().numCurrentTouches() <= 1));
        // Otherwise another finger came down beside the followed one: it is ignored, and the code
        // below carries on with the followed touch.
        if (touchId_ < 0 || lost) {
            beginTouch(began->id, began->getLocation(this), began->timestamp);
            return;
        }
    }
    if (touchId_ < 0) return;
    const Touch* touch = event.getTouch(this, std::nullopt, touchId_);
    if (!touch) return;
    const Point p = touch->getLocation(this);

    if (touch->phase == TouchPhase::Moved) {
        validate();
        if (!dragging_) {
            // Each axis is tested alone, not the distance: a move of 8 by 8 starts nothing. Once
            // one axis passes, the drag moves both, as far as each can scroll.
            const bool alongX = canScrollX() && std::abs(p.x - anchor_.x) >= kDragThreshold;
            const bool alongY = canScrollY() && std::abs(p.y - anchor_.y) >= kDragThreshold;
            if (!alongX && !alongY) return;
            // The content follows the finger from here, without jumping by the threshold.
            dragging_ = true;
            anchor_ = p;
            anchorScroll_ = {scrollX_, scrollY_};
            // Movement from before the drag is dropped, so it does not count towards the throw.
            samples_.assign(1, {touch->timestamp, p});
            return;
        }
        samples_.push_back({touch->timestamp, p});
        // The sample just added is always inside the window, so the list never empties. At time
        // 2.00 a sample from 1.88 goes and one from 1.92 stays.
        auto old = std::find_if(samples_.begin(), samples_.end(),
                                [&](const Sample& s) { return s.time >= touch->timestamp - kVelocityWindow; });
        samples_.erase(samples_.begin(), old);
        // Worked out from the anchor rather than step by step: with the scroll at 50, a finger
        // going from y 200 up to 170 gives 80. A finger that overshoots an edge must come back
        // that far before the content moves again.
        moveTo(canScrollX() ? anchorScroll_.x - (p.x - anchor_.x) : scrollX_,
               canScrollY() ? anchorScroll_.y - (p.y - anchor_.y) : scrollY_);
    } else if (touch->phase == TouchPhase::Ended) {
        if (dragging_) {
            samples_.push_back({touch->timestamp, p});
            startThrow();
        }
        // Has to follow startThrow, which reads the samples this clears. The throw's velocity is
        // left alone.
        endTouch();
    }
}

void ScrollContainer::beginTouch(int id, const Point& at, double time) {
    stopScrolling();  // a finger on a moving list holds it
    // Before the scroll position is noted, because a new layout may clamp it.
    validate();
    touchId_ = id;
    dragging_ = false;
    anchor_ = at;
    anchorScroll_ = {scrollX_, scrollY_};
    samples_.assign(1, {time, at});
}

void ScrollContainer::endTouch() {
    touchId_ = -1;
    dragging_ = false;
    samples_.clear();
}

// The throw takes the finger's speed over its last kVelocityWindow seconds.
void ScrollContainer::startThrow() {
    const Sample& last = samples_.back();
    // Filtered again because a finger that rests sends no moves: its old samples fall out of the
    // window, only the final one is left, dt is 0 and nothing is thrown.
    auto first = std::find_if(samples_.begin(), samples_.end(),
                              [&](const Sample& s) { return s.time >= last.time - kVelocityWindow; });
    const double dt = last.time - first->time;
    if (dt <= 0) return;
    // The sign flips since content follows the finger: 40 units up in 0.08 seconds gives a
    // vertical speed of +500.
    const double vx = canScrollX() ? -(last.point.x - first->point.x) / dt : 0;
    const double vy = canScrollY() ? -(last.point.y - first->point.y) / dt : 0;
    if (std::hypot(vx, vy) < kMinThrowSpeed) return;
    velocityX_ = vx;
    velocityY_ = vy;
    throwing_ = true;
}

void ScrollContainer::onEnterFrame(double seconds) {
    // Runs on every frame event, throw or not, so pending layout changes are picked up here.
    validate();
    if (!throwing_ || seconds <= 0) return;
    const double x = scrollX_ + velocityX_ * seconds;
    const double y = scrollY_ + velocityY_ * seconds;
    // An exponent in seconds makes the slowdown independent of the frame rate: two half-second
    // frames leave the same 5% as one full second.
    const double decay = std::pow(kThrowFriction, seconds);
    velocityX_ = (x <= 0 || x >= maxX()) ? 0 : velocityX_ * decay;  // an edge stops the throw along its axis
    velocityY_ = (y <= 0 || y >= maxY()) ? 0 : velocityY_ * decay;
    moveTo(x, y);
    // throwing_ is tested again because a SCROLL listener may have stopped the throw during
    // moveTo; then no completion is announced.
    if (throwing_ && std::hypot(velocityX_, velocityY_) < kMinThrowSpeed) {
        throwing_ = false;
        velocityX_ = velocityY_ = 0;
        finishMotion();
    }
}

// ---- display object ------------------------------------------------------------------------

Rectangle ScrollContainer::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformRect({0, 0, viewWidth_, viewHeight_});
}

DisplayObject* ScrollContainer::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) return nullptr;
    // Checked before the children, so rows scrolled out of the view cannot be hit.
    if (!Rectangle{0, 0, viewWidth_, viewHeight_}.contains(localPoint.x, localPoint.y)) return nullptr;
    if (DisplayObject* hit = Sprite::hitTest(localPoint)) return hit;
    return this;
}

void ScrollContainer::render(Painter& painter) {
    // May move the content, so SCROLL listeners can run in the middle of drawing.
    validate();
    Sprite::render(painter);
}

void ScrollContainer::dispose() {
    stopScrolling();
    endTouch();
    Sprite::dispose();
}

}  // namespace platform
