/*
 * Keeps an ordered child list in step with each child's parent_ pointer and with the listener
 * counts up the tree. Adding and removing raise events whose listeners may change the tree again,
 * so both look at the child's state afresh after dispatching. Broadcasts first collect their
 * receivers, then deliver to those still on the same stage. Bounds, hit testing and drawing pass
 * through the children, with the last one on top.
 */
#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>
#include <stdexcept>

#include "platform/display/Painter.h"
#include "platform/display/Stage.h"
#include "platform/display/ViewModeEvent.h"

namespace platform {

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children can outlive the container through other shared pointers, so their raw parent_ must
    // not be left pointing at it.
    for (auto& child : children_) child->parent_ = nullptr;
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
    DrawRevision::bump();
    if (!child) throw std::invalid_argument("addChildAt: child is null");
    // A cycle would make the loops that follow parent_ to the root run for ever.
    if (child.get() == this || (child->asContainer() && child->asContainer()->contains(this)))
        throw std::invalid_argument("addChildAt: a container cannot be added to itself or its descendants");
    if (index < 0 || index > numChildren()) throw std::out_of_range("addChildAt: invalid child index");

    if (child->parent_ == this) {
        // The child is already counted in the list, so the last valid place is one lower: with
        // three children, addChild() passes 3 and the child moves to index 2. No added events are
        // raised for such a move.
        setChildIndex(child.get(), std::min(index, numChildren() - 1));
        return child;
    }
    if (child->parent_) child->parent_->removeChild(child.get());
    index = std::min(index, numChildren());  // leaving the old parent may have changed us
    children_.insert(children_.begin() + index, child);
    // Set before the count and the events, since both ADDED's bubbling and the stage() lookup go
    // through parent_.
    child->parent_ = this;
    countListenersInTree(child->listenersInTree_);

    child->dispatchEventWith(Event::ADDED, true);
    // Checked again because an ADDED listener may have removed the child or moved it to another
    // container.
    if (Stage* s = stage(); s && child->parent_ == this) {
        // Who gets the view mode is fixed before added-to-stage listeners run: what they add
        // gets its own delivery from its own addChild, and must not get a second one here.
        ListenerList viewModeReceivers;
        collectListeners(*child, ViewModeEvent::VIEWMODE_CHANGE, viewModeReceivers);
        if (auto* c = child->asContainer())
            c->broadcastEventWith(Event::ADDED_TO_STAGE);
        else
            child->dispatchEventWith(Event::ADDED_TO_STAGE);
        s->deliverViewMode(viewModeReceivers);
    }
    return child;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(DisplayObject* child, bool dispose) {
    int index = getChildIndex(child);
    // An object that is not a child gives null here, while a bad index passed to removeChildAt()
    // throws.
    if (index < 0) return nullptr;
    return removeChildAt(index, dispose);
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index, bool dispose) {
    DrawRevision::bump();
    if (index < 0 || index >= numChildren()) throw std::out_of_range("removeChildAt: invalid child index");
    DisplayObjectPtr child = children_[index];
    // Sent while the child is still attached, so that the event can bubble to the ancestors and
    // listeners still find the stage.
    child->dispatchEventWith(Event::REMOVED, true);
    if (stage()) {
        if (auto* c = child->asContainer())
            c->broadcastEventWith(Event::REMOVED_FROM_STAGE);
        else
            child->dispatchEventWith(Event::REMOVED_FROM_STAGE);
    }
    // Listeners may have moved the child meanwhile; remove it from where it is now.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
        child->parent_ = nullptr;
        // Read only now, so listeners added or dropped during the events above are included.
        countListenersInTree(-child->listenersInTree_);
    }
    if (dispose) child->dispose();
    return child;
}

void DisplayObjectContainer::removeChildren(int begin, int end, bool dispose) {
    DrawRevision::bump();
    if (end < 0 || end >= numChildren()) end = numChildren() - 1;
    // Each removal shifts the rest down, so the same index is used every time: begin 1 and end 3
    // of five children remove index 1 three times, leaving the first and the last. The second test
    // ends the loop if listeners have shortened the list.
    for (int i = begin; i <= end && begin < numChildren(); ++i) removeChildAt(begin, dispose);
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
    int n = numChildren();
    // With four children, -1 becomes 3, the topmost; an index still out of range gives null.
    if (index < 0) index += n;
    if (index < 0 || index >= n) return nullptr;
    return children_[index];
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (int i = 0; i < numChildren(); ++i)
        if (children_[i].get() == child) return i;
    return -1;
}

void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
    DrawRevision::bump();
    int old = getChildIndex(child);
    if (old < 0) throw std::invalid_argument("setChildIndex: not a child");
    if (index < 0 || index >= numChildren()) throw std::out_of_range("setChildIndex: invalid child index");
    // Copied before the erase, which may otherwise drop the last reference.
    auto keep = children_[old];
    children_.erase(children_.begin() + old);
    // The index counts places after the erase: moving A to 2 in A, B, C gives B, C, A.
    children_.insert(children_.begin() + index, keep);
}

void DisplayObjectContainer::swapChildren(DisplayObject* a, DisplayObject* b) {
    int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0) throw std::invalid_argument("swapChildren: not a child");
    swapChildrenAt(ia, ib);
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
    DrawRevision::bump();
    if (a < 0 || b < 0 || a >= numChildren() || b >= numChildren())
        throw std::out_of_range("swapChildrenAt: invalid child index");
    std::swap(children_[a], children_[b]);
}

void DisplayObjectContainer::sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& before) {
    DrawRevision::bump();
    std::stable_sort(children_.begin(), children_.end(), [&](auto& l, auto& r) { return before(*l, *r); });
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    // Climbs from the object instead of searching the subtree, so the cost depends on depth and
    // not on the number of children.
    for (const DisplayObject* o = object; o; o = o->parent_)
        if (o == this) return true;
    return false;
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
    if (children_.empty()) return DisplayObject::getBounds(targetSpace);
    Rectangle result;
    bool first = true;
    for (auto& c : children_) {
        Rectangle b = c->getBounds(targetSpace);
        // The first child's bounds replace the default rectangle, which would otherwise be taken
        // into the union. Spans of 10 to 30 and 20 to 50 then give x 10 and width 40. Invisible
        // children count too.
        if (first) {
            result = b;
            first = false;
        } else {
            double l = std::min(result.x, b.x), t = std::min(result.y, b.y);
            double r = std::max(result.right(), b.right()), bt = std::max(result.bottom(), b.bottom());
            result = {l, t, r - l, bt - t};
        }
    }
    return result;
}

DisplayObject* DisplayObjectContainer::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) return nullptr;
    // Goes from the top down, so the child drawn last wins. The container is never returned
    // itself: a point that misses all the children gives null.
    for (int i = numChildren() - 1; i >= 0; --i) {
        DisplayObject* child = children_[i].get();
        const Matrix m = child->transformationMatrix();
        if (m.a * m.d - m.b * m.c == 0) continue;  // scaled to nothing: no area to touch
        Point p = m.inverted().transformPoint(localPoint.x, localPoint.y);
        if (DisplayObject* hit = child->hitTest(p)) return hit;
    }
    return nullptr;
}

void DisplayObjectContainer::render(Painter& painter) {
    // Children may be removed while drawing (e.g. by a render texture's draw); hold them.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        DisplayObjectPtr child = children_[i];
        painter.drawObject(*child);
    }
}

void DisplayObjectContainer::dispose() {
    // The list is taken out first, so code run by a child's dispose() finds the container empty
    // and cannot disturb this loop.
    auto children = std::move(children_);
    children_.clear();
    for (auto& c : children) {
        // Cleared before c->dispose(), so that listener counts falling there stop at the child and
        // are not taken from the ancestors a second time.
        c->parent_ = nullptr;
        countListenersInTree(-c->listenersInTree_);
        c->dispose();
    }
    DisplayObject::dispose();
}

void collectListeners(DisplayObject& object, const std::string& type, ListenerList& out) {
    // Skips whole branches without listeners, which keeps broadcasts over large trees cheap.
    if (!object.hasListenersInTree()) return;
    if (object.hasEventListener(type)) {
        out.objects.push_back(&object);
        out.keep.push_back(object.weak_from_this().lock());
    }
    if (auto* c = object.asContainer())
        for (auto& child : c->children()) collectListeners(*child, type, out);
}

void DisplayObjectContainer::broadcastEvent(Event& event) {
    ListenerList receivers;
    collectListeners(*this, event.type(), receivers);
    Stage* s = stage();
    for (DisplayObject* r : receivers.objects) {
        // When the container is off the stage, s is null and receivers that are also off the stage
        // still get the event.
        if (r->isDisposed() || r->stage() != s) continue;
        r->dispatchEvent(event);
    }
}

void DisplayObjectContainer::broadcastEventWith(const std::string& type, std::any data) {
    Event event(type, false, std::move(data));
    broadcastEvent(event);
}

}  // namespace platform
