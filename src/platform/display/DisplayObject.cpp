/*
 * Works out where an object sits by chaining its own matrix with those of its ancestors through
 * parent_, and builds bounds, hit testing and coordinate conversion on that chain. Size is not
 * stored: setting a width or height measures the object and changes its scale. The same walk up
 * parent_ finds the stage and keeps the ancestors' listener counts in step.
 */
#include "platform/display/DisplayObject.h"

#include <cmath>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

namespace platform {

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

void DisplayObject::setWidth(double w) {
    // Scale from the unscaled size so that repeated calls do not drift.
    double sx = scaleX_;
    // Written straight to the field, so the trial scale is not counted as a drawing change. A
    // natural width of 50 and a w of 100 give a scale of 2; a natural width of zero keeps the old
    // scale.
    scaleX_ = 1;
    double natural = width();
    scaleX_ = sx;
    setScaleX(natural != 0 ? w / natural : sx);
}

void DisplayObject::setHeight(double h) {
    double sy = scaleY_;
    scaleY_ = 1;
    double natural = height();
    scaleY_ = sy;
    setScaleY(natural != 0 ? h / natural : sy);
}

Stage* DisplayObject::stage() const {
    const DisplayObject* top = this;
    while (top->parent_) top = top->parent_;
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(top));
}

DisplayObject* DisplayObject::base() {
    DisplayObject* top = this;
    while (top->parent_) top = top->parent_;
    return top;
}

void DisplayObject::removeFromParent(bool dispose) {
    if (parent_) {
        // Holds the returned pointer to the end of the block, as the parent may have had the last
        // reference to this object.
        auto keep = parent_->removeChild(this, dispose);
    } else if (dispose) {
        this->dispose();
    }
}

Matrix DisplayObject::transformationMatrix() const {
    // scale, then rotate, then translate, about the pivot
    Matrix m;
    double cosR = 1, sinR = 0;
    if (rotation_ != 0) {
        cosR = std::cos(rotation_);
        sinR = std::sin(rotation_);
    }
    m.a = scaleX_ * cosR;
    m.b = scaleX_ * sinR;
    m.c = -scaleY_ * sinR;
    m.d = scaleY_ * cosR;
    // Makes the pivot land on (x_, y_): with x_ 100, pivotX_ 10, scaleX_ 2 and no rotation, tx is
    // 80, so local x 10 maps to 100.
    m.tx = x_ - pivotX_ * m.a - pivotY_ * m.c;
    m.ty = y_ - pivotX_ * m.b - pivotY_ * m.d;
    return m;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this) return Matrix();
    // This object's space up to the root.
    Matrix toRoot;
    for (const DisplayObject* o = this; o; o = o->parent_) {
        // A target that is an ancestor ends the walk here, without the inverse that a target
        // elsewhere in the tree needs.
        if (o == targetSpace) return toRoot;
        toRoot.concat(o->transformationMatrix());
    }
    if (!targetSpace) return toRoot;
    // Then down from the root into the target's space.
    Matrix targetToRoot;
    for (const DisplayObject* o = targetSpace; o; o = o->parent_) targetToRoot.concat(o->transformationMatrix());
    toRoot.concat(targetToRoot.inverted());
    return toRoot;
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    // The base class has no area of its own, so its bounds are an empty rectangle at its
    // transformed origin.
    auto p = getTransformationMatrix(targetSpace).transformPoint(0, 0);
    return {p.x, p.y, 0, 0};
}

DisplayObject* DisplayObject::hitTest(const Point& localPoint) {
    if (!visible_ || !touchable_) return nullptr;
    return getBounds(this).contains(localPoint.x, localPoint.y) ? this : nullptr;
}

Point DisplayObject::localToGlobal(const Point& p) const {
    // Each space's transform in turn, up to the root: no matrix products. For the origin
    // this is the very translation of the chain's matrix.
    Point q = p;
    for (const DisplayObject* o = this; o; o = o->parent_) q = o->transformationMatrix().transformPoint(q.x, q.y);
    return q;
}

Point DisplayObject::globalToLocal(const Point& p) const {
    return getTransformationMatrix(nullptr).inverted().transformPoint(p.x, p.y);
}

void DisplayObject::dispose() {
    disposed_ = true;
    removeEventListeners();
    subscriptions_.removeAll();
}

ListenerHandle DisplayObject::listenTo(EventDispatcher& other, const std::string& type, Listener listener) {
    auto handle = other.addEventListener(type, std::move(listener));
    subscriptions_.add(handle);
    return handle;
}

void DisplayObject::render(Painter&) {}

EventDispatcher* DisplayObject::bubbleParent() const { return parent_; }

void DisplayObject::countListenersInTree(int delta) {
    // The container passes a whole subtree's count here when a child joins or leaves, which keeps
    // hasListenersInTree() right for every ancestor.
    for (DisplayObject* o = this; o; o = o->parent_) o->listenersInTree_ += delta;
}

const DisplayObject* DisplayObject::parentSpace() const { return parent_; }

}  // namespace platform
