#include "platform/display/Sprite.h"

#include "platform/display/Painter.h"

namespace platform {

Rectangle Sprite::getBounds(const DisplayObject* targetSpace) const {
    Rectangle b = DisplayObjectContainer::getBounds(targetSpace);
    if (!clipRect_) return b;
    Rectangle clip = getTransformationMatrix(targetSpace).transformRect(*clipRect_);
    return b.intersection(clip);
}

DisplayObject* Sprite::hitTest(const Point& localPoint) {
    if (clipRect_ && !clipRect_->contains(localPoint.x, localPoint.y)) return nullptr;
    return DisplayObjectContainer::hitTest(localPoint);
}

void Sprite::render(Painter& painter) {
    if (!clipRect_) {
        DisplayObjectContainer::render(painter);
        return;
    }
    painter.pushState();
    painter.pushClipRect(*clipRect_);
    DisplayObjectContainer::render(painter);
    painter.popState();
}

}  // namespace platform
