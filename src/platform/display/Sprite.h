#pragma once
// A container that can clip what it draws (and what can be touched) to a rectangle in its
// own coordinates.
#include <optional>

#include "platform/display/DisplayObjectContainer.h"

namespace platform {

class Sprite : public DisplayObjectContainer {
public:
    const std::optional<Rectangle>& clipRect() const { return clipRect_; }
    void setClipRect(std::optional<Rectangle> r) { DrawRevision::assign(clipRect_, r); }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    void render(Painter& painter) override;

private:
    std::optional<Rectangle> clipRect_;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace platform
