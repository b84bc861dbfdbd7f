/*
 * Gathers quads as entries whose vertices are already in the batch's own space, so drawing is one
 * walk that hands each entry to the painter in the order of adding. Single quads and images go
 * through add, which moves the positions and folds alpha into the vertices. Another batch's
 * entries are copied whole and then treated the same way.
 */
#include "platform/display/QuadBatch.h"

#include <algorithm>

namespace platform {

void QuadBatch::addQuad(const Quad& quad, const std::optional<Matrix>& matrix, double alpha) {
    add(quad, nullptr, matrix, alpha);
}

void QuadBatch::addImage(const Image& image, const std::optional<Matrix>& matrix, double alpha) {
    add(image, image.texture(), matrix, alpha);
}

void QuadBatch::add(const Quad& quad, TexturePtr texture, const std::optional<Matrix>& matrix, double alpha) {
    const Matrix m = matrix ? *matrix : quad.transformationMatrix();
    // Clamped so that the product below fits a byte: an alpha of 1.5 would turn 200 into 300.
    const double a = std::clamp(alpha * quad.alpha(), 0.0, 1.0);
    Entry& e = entries_.emplace_back();
    e.texture = std::move(texture);
    for (int i = 0; i < 4; ++i) {
        Vertex v = quad.vertices()[i];
        Point p = m.transformPoint(v.x, v.y);
        v.x = static_cast<float>(p.x);
        v.y = static_cast<float>(p.y);
        // Adding 0.5 before the cast rounds to nearest: 255 at alpha 0.5 gives 128.
        v.a = static_cast<std::uint8_t>(v.a * a + 0.5);
        e.vertices[i] = v;
    }
}

void QuadBatch::addQuadBatch(const QuadBatch& batch, const Matrix& matrix, double alpha) {
    // The other batch's own transform applies first and `matrix` after it. In add, a given matrix
    // replaces the quad's transform instead, so callers must not fold a batch's transform into
    // `matrix`.
    Matrix m = batch.transformationMatrix();
    m.concat(matrix);
    const double a = std::clamp(alpha * batch.alpha(), 0.0, 1.0);
    for (const Entry& source : batch.entries_) {
        Entry& e = entries_.emplace_back(source);
        for (Vertex& v : e.vertices) {
            Point p = m.transformPoint(v.x, v.y);
            v.x = static_cast<float>(p.x);
            v.y = static_cast<float>(p.y);
            v.a = static_cast<std::uint8_t>(v.a * a + 0.5);
        }
    }
}

void QuadBatch::reset() { entries_.clear(); }

Rectangle QuadBatch::getBounds(const DisplayObject* targetSpace) const {
    if (entries_.empty()) return DisplayObject::getBounds(targetSpace);
    const Matrix m = getTransformationMatrix(targetSpace);
    double l = 0, t = 0, r = 0, b = 0;
    bool first = true;
    for (const Entry& e : entries_) {
        for (const Vertex& v : e.vertices) {
            Point p = m.transformPoint(v.x, v.y);
            // The first corner seeds all four limits; starting them at 0 would stretch the box to
            // the target space's origin.
            if (first) {
                l = r = p.x;
                t = b = p.y;
                first = false;
            }
            l = std::min(l, p.x);
            r = std::max(r, p.x);
            t = std::min(t, p.y);
            b = std::max(b, p.y);
        }
    }
    return {l, t, r - l, b - t};
}

void QuadBatch::render(Painter& painter) {
    // The painter merges consecutive quads of one atlas into a single draw call.
    for (const Entry& e : entries_) painter.drawQuad(e.texture.get(), e.vertices);
}

}  // namespace platform
