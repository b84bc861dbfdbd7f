#pragma once
// Walks the display list's drawing: keeps the state stack (transform, alpha, blend mode,
// clip) and collects quads into batches that go to the render backend through one path of
// transformed vertices. Consecutive quads with the same texture, blend mode and clip become
// one draw call.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/display/BlendMode.h"

namespace platform {

class DisplayObject;
class Texture;
class RenderBackend;

// One vertex as display objects hand it over: position in the object's local space,
// texture coordinates in the texture's own 0..1 space, straight (not premultiplied) colour.
struct Vertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

struct RenderState {
    Matrix matrix;                     // local space -> render target pixels
    double alpha = 1;
    BlendMode blendMode = BlendMode::Normal;
    std::optional<Rectangle> clip;     // in render target pixels
};

class Painter {
public:
    explicit Painter(RenderBackend& backend);
    ~Painter();

    RenderBackend& backend() { return backend_; }

    // Starts a frame on the backend's current target; `projection` maps stage coordinates
    // to target pixels (the window's scale).
    void begin(const Matrix& projection = Matrix());
    // Draws what is still batched.
    void end();

    RenderState& state() { return state_; }
    void pushState();
    void popState();
    // Intersects the clip with a rectangle in the current local space (axis-aligned after
    // the transform); undone by popState.
    void pushClipRect(const Rectangle& localRect);

    // Draws a child with its own transform, alpha and blend mode; skips invisible children
    // and those with no alpha.
    void drawObject(DisplayObject& object);

    // A textured (or, with no texture, plain coloured) quad in the current local space;
    // vertices in the order top-left, top-right, bottom-left, bottom-right.
    void drawQuad(const Texture* texture, const Vertex (&quad)[4]);
    // Triangles in the current local space.
    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount);

    // Draw calls made since begin(); for tests and benchmarks.
    int drawCalls() const { return drawCalls_; }

    void flush();

private:
    RenderBackend& backend_;
    RenderState state_;
    std::vector<RenderState> stack_;
    int drawCalls_ = 0;
    // Current batch (filled by the renderer implementation).
    struct Batch;
    std::unique_ptr<Batch> batch_;

    // Flushes the batch unless it shares this texture (backend id), blend mode and clip.
    void useBatch(std::uint32_t textureId, BlendMode blendMode);
    // Transforms vertices into the batch: positions by the state's matrix, alpha by its alpha,
    // texture coordinates into the root texture's space.
    void appendVertices(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                        int indexCount);
};

}  // namespace platform
