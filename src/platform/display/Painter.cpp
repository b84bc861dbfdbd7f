/*
 * Turns quads and triangle lists into as few backend calls as their order allows. drawObject folds
 * an object's matrix, alpha and blend mode into the current state and lets the object render
 * itself, which leads back to the draw methods. These transform the vertices straight away and
 * append them to one pending batch. The batch is sent when a draw needs another texture, blend
 * mode or clip, and at end(), so a frame must run from begin() to end() or its last batch is not
 * drawn.
 */
#include "platform/display/Painter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/PlatformLog.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"
#include "platform/render/RenderBackend.h"

namespace platform {

// The vertices and indices waiting for one backend call, and what they share.
struct Painter::Batch {
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
    RenderBackend::TextureId texture = RenderBackend::kNoTexture;
    BlendMode blendMode = BlendMode::Normal;
    std::optional<Rectangle> clip;

    bool empty() const { return indices.empty(); }
    bool accepts(RenderBackend::TextureId t, BlendMode m, const std::optional<Rectangle>& c) const {
        // Two draws without a clip match, as empty optionals compare equal.
        return t == texture && m == blendMode && c == clip;
    }
};

namespace {

const int kQuadIndices[6] = {0, 1, 2, 1, 3, 2};  // TL TR BL, TR BR BL

PixelRect toPixels(const Rectangle& r) {
    int left = static_cast<int>(std::lround(r.x)), top = static_cast<int>(std::lround(r.y));
    int right = static_cast<int>(std::lround(r.right())), bottom = static_cast<int>(std::lround(r.bottom()));
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

std::uint8_t scaledAlpha(std::uint8_t a, double alpha) {
    // The cast truncates, so adding 0.5 rounds to nearest: 255 at alpha 0.5 gives 127.5, then 128.
    // The clamp keeps an alpha above 1 from wrapping round.
    return static_cast<std::uint8_t>(std::clamp(a * alpha + 0.5, 0.0, 255.0));
}

// The point at (s, t) of a quad given by its corners TL, TR, BL, BR, interpolated bilinearly
// in position, texture coordinates and colour.
Vertex lerpQuad(const Vertex (&q)[4], double s, double t) {
    auto mix = [&](double tl, double tr, double bl, double br) {
        return (1 - t) * ((1 - s) * tl + s * tr) + t * ((1 - s) * bl + s * br);
    };
    auto mix8 = [&](std::uint8_t tl, std::uint8_t tr, std::uint8_t bl, std::uint8_t br) {
        return static_cast<std::uint8_t>(std::clamp(mix(tl, tr, bl, br) + 0.5, 0.0, 255.0));
    };
    Vertex v;
    v.x = static_cast<float>(mix(q[0].x, q[1].x, q[2].x, q[3].x));
    v.y = static_cast<float>(mix(q[0].y, q[1].y, q[2].y, q[3].y));
    v.u = static_cast<float>(mix(q[0].u, q[1].u, q[2].u, q[3].u));
    v.v = static_cast<float>(mix(q[0].v, q[1].v, q[2].v, q[3].v));
    v.r = mix8(q[0].r, q[1].r, q[2].r, q[3].r);
    v.g = mix8(q[0].g, q[1].g, q[2].g, q[3].g);
    v.b = mix8(q[0].b, q[1].b, q[2].b, q[3].b);
    v.a = mix8(q[0].a, q[1].a, q[2].a, q[3].a);
    return v;
}

// The parameter range [lo, hi] within 0..1 over which a coordinate running from c0 to c1
// stays inside [min, max]; false when it never does.
bool insideRange(double c0, double c1, double min, double max, double& lo, double& hi) {
    // A constant coordinate would divide by zero below; it is inside for the whole range or not at
    // all.
    if (c0 == c1) {
        lo = 0;
        hi = 1;
        return c0 >= min && c0 <= max;
    }
    // The two crossings come out in reverse when the coordinate falls, as on a mirrored quad. From
    // 1 to 0 with limits 0.25 and 0.75, a is 0.75 and b is 0.25, so min and max sort them into lo
    // = 0.25 and hi = 0.75.
    double a = (min - c0) / (c1 - c0), b = (max - c0) / (c1 - c0);
    lo = std::max(0.0, std::min(a, b));
    hi = std::min(1.0, std::max(a, b));
    // Strict, so a range that only touches a limit counts as outside and yields no zero-width
    // quad.
    return hi > lo;
}

// What a draw goes to the backend with; false when it draws nothing (an empty clip, erase
// blending, a disposed texture or one of another backend).
bool drawable(const RenderState& state, const Texture* texture, const RenderBackend& backend,
                     RenderBackend::TextureId& id, BlendMode& mode) {
    if (state.clip && state.clip->isEmpty()) return false;
    mode = state.blendMode == BlendMode::Auto ? BlendMode::Normal : state.blendMode;
    if (mode == BlendMode::Erase) {
        // Static, so the warning is logged once per process and not on every draw.
        static bool warned = false;
        if (!warned) {
            PlatformLog::warning("Painter: erase blending is only drawn by RenderTexture::draw; skipped");
            warned = true;
        }
        return false;
    }
    id = RenderBackend::kNoTexture;
    if (texture) {
        if (texture->isDisposed() || texture->backendAddress() != &backend) return false;
        id = texture->backendId();
    }
    return true;
}

}  // namespace

Painter::Painter(RenderBackend& backend) : backend_(backend), batch_(std::make_unique<Batch>()) {
    // Room for 1024 quads at 4 vertices and 6 indices each; larger batches grow the vectors.
    batch_->vertices.reserve(4096);
    batch_->indices.reserve(6144);
}

Painter::~Painter() = default;

void Painter::begin(const Matrix& projection) {
    state_ = RenderState();
    // The projection is the root of every object's matrix, so vertices and clip rectangles leave
    // here already projected.
    state_.matrix = projection;
    stack_.clear();
    drawCalls_ = 0;
    batch_->vertices.clear();
    batch_->indices.clear();
    backend_.setClip(std::nullopt);
}

void Painter::end() {
    flush();
    backend_.setClip(std::nullopt);
}

void Painter::pushState() { stack_.push_back(state_); }

void Painter::popState() {
    if (stack_.empty()) return;
    state_ = stack_.back();
    stack_.pop_back();
}

// The clip lasts until the state is popped, so callers pair this with pushState() and popState().
// Intersecting with the current clip means a nested one can only narrow it.
void Painter::pushClipRect(const Rectangle& localRect) {
    Rectangle r = state_.matrix.transformRect(localRect);
    state_.clip = state_.clip ? state_.clip->intersection(r) : r;
}

void Painter::drawObject(DisplayObject& object) {
    // Returns before the push, which keeps pushes and pops paired. A hidden object's render() is
    // not called, so whatever it would draw from there is skipped too.
    if (!object.visible() || object.alpha() <= 0) return;
    pushState();
    Matrix m = object.transformationMatrix();
    m.concat(state_.matrix);
    state_.matrix = m;
    // Alpha multiplies down the tree: 0.5 inside 0.5 draws at 0.25. A blend mode of Auto leaves
    // the inherited one in place.
    state_.alpha *= object.alpha();
    if (object.blendMode() != BlendMode::Auto) state_.blendMode = object.blendMode();
    object.render(*this);
    popState();
}

// Must run before appendVertices. The flush has to come before the assignments, since it sends the
// old vertices with the batch's stored texture, mode and clip.
void Painter::useBatch(std::uint32_t textureId, BlendMode blendMode) {
    if (!batch_->empty() && !batch_->accepts(textureId, blendMode, state_.clip)) flush();
    batch_->texture = textureId;
    batch_->blendMode = blendMode;
    batch_->clip = state_.clip;
}

void Painter::drawQuad(const Texture* texture, const Vertex (&quad)[4]) {
    RenderBackend::TextureId id;
    BlendMode mode;
    if (!drawable(state_, texture, backend_, id, mode)) return;

    // A trimmed texture has transparent margins that are not in the atlas (its neighbours
    // are): draw only the part of the quad that shows the region.
    if (texture && texture->isTrimmed()) {
        // True when u depends only on the horizontal position and v only on the vertical one, so
        // the two ranges can be cut separately. Other quads are drawn whole.
        bool rectangular = quad[0].u == quad[2].u && quad[1].u == quad[3].u && quad[0].v == quad[1].v &&
                           quad[2].v == quad[3].v;
        if (rectangular) {
            const Rectangle& c = texture->contentRect();
            double s0, s1, t0, t1;
            // With u running 0 to 1 and content from 0.25 to 0.75, s0 and s1 are 0.25 and 0.75, so
            // a quad 100 wide is drawn from 25 to 75. A quad showing only margin draws nothing.
            if (!insideRange(quad[0].u, quad[1].u, c.left(), c.right(), s0, s1)) return;
            if (!insideRange(quad[0].v, quad[2].v, c.top(), c.bottom(), t0, t1)) return;
            Vertex trimmed[4] = {lerpQuad(quad, s0, t0), lerpQuad(quad, s1, t0), lerpQuad(quad, s0, t1),
                                 lerpQuad(quad, s1, t1)};
            useBatch(id, mode);
            appendVertices(texture, trimmed, 4, kQuadIndices, 6);
            return;
        }
    }
    useBatch(id, mode);
    appendVertices(texture, quad, 4, kQuadIndices, 6);
}

void Painter::drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                            int indexCount) {
    if (!vertices || !indices || vertexCount <= 0 || indexCount <= 0) return;
    RenderBackend::TextureId id;
    BlendMode mode;
    if (!drawable(state_, texture, backend_, id, mode)) return;
    useBatch(id, mode);
    appendVertices(texture, vertices, vertexCount, indices, indexCount);
}

void Painter::appendVertices(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                             int indexCount) {
    auto& out = batch_->vertices;
    const int base = static_cast<int>(out.size());
    const Matrix& m = state_.matrix;
    const double alpha = state_.alpha;
    out.resize(out.size() + vertexCount);
    // Taken after the resize, which may move the storage.
    RenderVertex* dst = out.data() + base;
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        RenderVertex& o = dst[i];
        o.x = static_cast<float>(m.a * v.x + m.c * v.y + m.tx);
        o.y = static_cast<float>(m.b * v.x + m.d * v.y + m.ty);
        o.u = v.u;
        o.v = v.v;
        // Adjusts the copied coordinates in place, so it must follow the two assignments above.
        if (texture) texture->mapToRoot(o.u, o.v);
        o.r = v.r;
        o.g = v.g;
        o.b = v.b;
        o.a = alpha == 1 ? v.a : scaledAlpha(v.a, alpha);
    }
    auto& idx = batch_->indices;
    const std::size_t first = idx.size();
    idx.resize(first + indexCount);
    // Callers number indices from their own first vertex, and base shifts them into the batch: a
    // second quad has base 4, so 0 1 2 1 3 2 becomes 4 5 6 5 7 6. Indices are not checked against
    // vertexCount.
    for (int i = 0; i < indexCount; ++i) idx[first + i] = base + indices[i];
}

void Painter::flush() {
    if (batch_->empty()) return;
    if (batch_->clip) {
        backend_.setClip(toPixels(*batch_->clip));
    } else {
        backend_.setClip(std::nullopt);
    }
    backend_.drawTriangles(batch_->texture, batch_->vertices.data(), static_cast<int>(batch_->vertices.size()),
                           batch_->indices.data(), static_cast<int>(batch_->indices.size()), batch_->blendMode);
    ++drawCalls_;
    // clear() keeps the capacity for the next batch. The old texture, mode and clip may stay,
    // because useBatch ignores them while the batch is empty.
    batch_->vertices.clear();
    batch_->indices.clear();
}

}  // namespace platform
