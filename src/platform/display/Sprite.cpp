/*
 * Adds a clip rectangle and a drawing cache to a container. Flattening walks the tree below once,
 * multiplying transforms and alpha downward, and copies what it finds into a QuadBatch. Rendering
 * then draws that batch in place of the children until unflatten or dispose drops it, with this
 * sprite's clip around either path.
 */
#include "platform/display/Sprite.h"

#include "platform/display/Image.h"
#include "platform/display/Painter.h"
#include "platform/display/QuadBatch.h"

namespace platform {

namespace {

// Adds what `container` draws to the batch, each object placed by its transform followed by
// `toBatch` (container space -> batch space).
void collectQuads(const DisplayObjectContainer& container, const Matrix& toBatch, double alpha, QuadBatch& out) {
    for (const DisplayObjectPtr& child : container.children()) {
        // Skipping a hidden container skips everything below it too.
        if (!child->visible() || child->alpha() <= 0) continue;
        Matrix m = child->transformationMatrix();
        m.concat(toBatch);
        // Image must be tested before Quad: it is also a Quad, and would otherwise be added
        // without its texture.
        if (auto* image = dynamic_cast<const Image*>(child.get())) {
            out.addImage(*image, m, alpha);
        } else if (auto* quad = dynamic_cast<const Quad*>(child.get())) {
            out.addQuad(*quad, m, alpha);
        } else if (auto* batch = dynamic_cast<const QuadBatch*>(child.get())) {
            // Passes toBatch rather than m, and alpha without the child's, because addQuadBatch
            // applies the batch's own transform and alpha itself.
            out.addQuadBatch(*batch, toBatch, alpha);
        } else if (auto* sprite = dynamic_cast<const Sprite*>(child.get()); sprite && sprite->isFlattened()) {
            // The cached batch has no placement of its own, so the sprite's transform and alpha go
            // in here.
            out.addQuadBatch(*sprite->flattenedBatch(), m, alpha * child->alpha());
        } else if (auto* inner = child->asContainer()) {
            collectQuads(*inner, m, alpha * child->alpha(), out);
        }
    }
}

}  // namespace

Sprite::Sprite() = default;
Sprite::~Sprite() = default;

void Sprite::flatten() {
    auto batch = std::make_unique<QuadBatch>();
    // Starts from the identity and alpha 1: this sprite's own transform and alpha stay out of the
    // cache, so they can change without flattening again.
    collectQuads(*this, Matrix(), 1, *batch);
    cache_ = std::move(batch);
    DrawRevision::bump();
}

// Changes made to the children while flattened were counted but drawn from the cache: the
// next frame must draw them.
void Sprite::unflatten() {
    if (!cache_) return;
    cache_.reset();
    DrawRevision::bump();
}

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
    if (clipRect_) {
        // Paired with popState below, so the clip does not reach objects drawn after this sprite.
        painter.pushState();
        painter.pushClipRect(*clipRect_);
    }
    if (cache_) cache_->render(painter);
    else DisplayObjectContainer::render(painter);
    if (clipRect_) painter.popState();
}

void Sprite::dispose() {
    cache_.reset();
    DisplayObjectContainer::dispose();
}

}  // namespace platform
