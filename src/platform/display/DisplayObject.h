#pragma once
// Base of everything on the display list: a transform (position, pivot, scale, rotation),
// alpha, visibility, touchability and a name, with bounds, hit testing and conversion
// between local and global coordinates. Display objects are held by std::shared_ptr; a
// container owns its children.
#include <memory>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/display/BlendMode.h"
#include "platform/display/DrawRevision.h"
#include "platform/display/EventDispatcher.h"

namespace platform {

class DisplayObjectContainer;
class Stage;
class Painter;

class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    ~DisplayObject() override;

    // ---- transform -------------------------------------------------------------------------
    double x() const { return x_; }
    double y() const { return y_; }
    double pivotX() const { return pivotX_; }
    double pivotY() const { return pivotY_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double rotation() const { return rotation_; }  // radians, clockwise on screen
    void setX(double v) { DrawRevision::assign(x_, v); }
    void setY(double v) { DrawRevision::assign(y_, v); }
    void setPivotX(double v) { DrawRevision::assign(pivotX_, v); }
    void setPivotY(double v) { DrawRevision::assign(pivotY_, v); }
    void setScaleX(double v) { DrawRevision::assign(scaleX_, v); }
    void setScaleY(double v) { DrawRevision::assign(scaleY_, v); }
    void setRotation(double radians) { DrawRevision::assign(rotation_, radians); }
    void setPosition(double x, double y) { setX(x); setY(y); }  // no rounding
    void setScale(double s) { setScaleX(s); setScaleY(s); }
    void alignPivot() { auto b = getBounds(this); setPivotX(b.x + b.width / 2); setPivotY(b.y + b.height / 2); }

    // Size in the parent's space; setting it scales the object.
    double width() const { return getBounds(parentSpace()).width; }
    double height() const { return getBounds(parentSpace()).height; }
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    // ---- appearance and input ----------------------------------------------------------------
    double alpha() const { return alpha_; }
    void setAlpha(double a) { DrawRevision::assign(alpha_, a < 0 ? 0 : (a > 1 ? 1 : a)); }
    bool visible() const { return visible_; }
    void setVisible(bool v) { DrawRevision::assign(visible_, v); }
    bool touchable() const { return touchable_; }
    void setTouchable(bool t) { touchable_ = t; }
    BlendMode blendMode() const { return blendMode_; }
    void setBlendMode(BlendMode m) { DrawRevision::assign(blendMode_, m); }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    // ---- hierarchy ---------------------------------------------------------------------------
    DisplayObjectContainer* parent() const { return parent_; }
    Stage* stage() const;           // the stage this object is on, or nullptr
    DisplayObject* base();          // the topmost ancestor
    void removeFromParent(bool dispose = false);
    // Whether this object or anything below it has a listener: broadcasts skip the rest.
    bool hasListenersInTree() const { return listenersInTree_ > 0; }

    // ---- geometry ----------------------------------------------------------------------------
    // The transform from this object's space into its parent's.
    Matrix transformationMatrix() const;
    // The transform from this object's space into the target's (nullptr: the root's space).
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    // Bounds in the target's space (nullptr: the root's space).
    virtual Rectangle getBounds(const DisplayObject* targetSpace) const;
    // The object under a point in local coordinates, or nullptr; invisible and untouchable
    // objects are never hit.
    virtual DisplayObject* hitTest(const Point& localPoint);
    // This object as a container, or null: what a dynamic_cast finds, at the cost of a call,
    // for the tree walks that ask it of every object.
    virtual DisplayObjectContainer* asContainer() { return nullptr; }
    virtual const DisplayObjectContainer* asContainer() const { return nullptr; }
    Point localToGlobal(const Point& p) const;
    Point globalToLocal(const Point& p) const;

    // ---- life --------------------------------------------------------------------------------
    // Removes every listener this object registered, on itself and on others, and frees
    // its resources. A disposed object takes no more events and its tweens stop.
    virtual void dispose();
    bool isDisposed() const { return disposed_; }
    // Listens on another dispatcher for as long as this object is not disposed.
    ListenerHandle listenTo(EventDispatcher& other, const std::string& type, Listener listener);

    // Draws the object with the painter's current state (its own transform already applied).
    virtual void render(Painter& painter);

    // A weak reference that tweens and callbacks hold.
    std::weak_ptr<DisplayObject> weak() { return weak_from_this(); }

protected:
    EventDispatcher* bubbleParent() const override;
    void listenerCountChanged(int delta) override { countListenersInTree(delta); }
    // Adds to the listener count of this object and of every ancestor.
    void countListenersInTree(int delta);
    std::shared_ptr<const void> keepAlive() const override { return weak_from_this().lock(); }
    const DisplayObject* parentSpace() const;

private:
    friend class DisplayObjectContainer;
    double x_ = 0, y_ = 0, pivotX_ = 0, pivotY_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    double alpha_ = 1;
    bool visible_ = true, touchable_ = true, disposed_ = false;
    BlendMode blendMode_ = BlendMode::Auto;
    std::string name_;
    DisplayObjectContainer* parent_ = nullptr;
    int listenersInTree_ = 0;  // listeners on this object and its descendants
    Subscriptions subscriptions_;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace platform
