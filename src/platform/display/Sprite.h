#pragma once
// A container that can clip what it draws (and what can be touched) to a rectangle in its
// own coordinates, and that can be drawn from one cached batch while its content stands still.
#include <memory>
#include <optional>

#include "platform/display/DisplayObjectContainer.h"

namespace platform {

class QuadBatch;

class Sprite : public DisplayObjectContainer {
public:
    Sprite();
    ~Sprite() override;

    const std::optional<Rectangle>& clipRect() const { return clipRect_; }
    void setClipRect(std::optional<Rectangle> r) { clipRect_ = r; }

    // Copies the visible quads, images and batches below into one batch (a flattened sprite
    // below gives its own) and draws only that until unflatten(): changes below stay unseen
    // meanwhile. Other kinds of objects are left out of the copy. Touches still reach the
    // children.
    void flatten();
    void unflatten();
    bool isFlattened() const { return cache_ != nullptr; }
    // The cached batch, or nullptr.
    const QuadBatch* flattenedBatch() const { return cache_.get(); }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    void render(Painter& painter) override;
    void dispose() override;

private:
    std::optional<Rectangle> clipRect_;
    std::unique_ptr<QuadBatch> cache_;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace platform
