#pragma once
// A display object that owns an ordered list of children, drawn bottom to top.
#include <functional>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform {

class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer() = default;
    ~DisplayObjectContainer() override;

    // Adds (or moves) a child on top; a child of another container leaves that one first.
    // Overridable, so a container can send its callers elsewhere (a popup's content).
    virtual DisplayObjectPtr addChild(DisplayObjectPtr child) { return addChildAt(std::move(child), numChildren()); }
    DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
    // Removes a child; it is kept alive for the caller through the returned pointer.
    DisplayObjectPtr removeChild(DisplayObject* child, bool dispose = false);
    DisplayObjectPtr removeChildAt(int index, bool dispose = false);
    // Removes the children in [begin, end]; end -1 means the last child.
    void removeChildren(int begin = 0, int end = -1, bool dispose = false);

    int numChildren() const { return static_cast<int>(children_.size()); }
    DisplayObjectPtr getChildAt(int index) const;  // a negative index counts from the top
    DisplayObjectPtr getChildByName(const std::string& name) const;
    int getChildIndex(const DisplayObject* child) const;  // -1 when not a child
    void setChildIndex(DisplayObject* child, int index);
    void swapChildren(DisplayObject* a, DisplayObject* b);
    void swapChildrenAt(int a, int b);
    // Stable sort of the children by "comes before".
    void sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& before);
    bool contains(const DisplayObject* object) const;  // itself or a descendant
    const std::vector<DisplayObjectPtr>& children() const { return children_; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    DisplayObjectContainer* asContainer() override { return this; }
    const DisplayObjectContainer* asContainer() const override { return this; }
    void render(Painter& painter) override;
    void dispose() override;

    // Sends a non-bubbling event to this object and every descendant that listens for its
    // type, parents before children; who receives it is fixed before the first delivery,
    // and an object that has left this subtree's stage in between is skipped.
    void broadcastEvent(Event& event);
    void broadcastEventWith(const std::string& type, std::any data = {});

private:
    std::vector<DisplayObjectPtr> children_;
};

// The object and its descendants (parents first) that listen for a type, each kept alive
// while it is in the list.
struct ListenerList {
    std::vector<DisplayObject*> objects;
    std::vector<std::shared_ptr<const void>> keep;
};
void collectListeners(DisplayObject& object, const std::string& type, ListenerList& out);

}  // namespace platform
