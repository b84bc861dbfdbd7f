#pragma once
// A filled rectangle from (0, 0) to (width, height) in its own space, one colour or a colour
// per corner. Corners are numbered top-left 0, top-right 1, bottom-left 2, bottom-right 3.
#include <cstdint>
#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/display/Painter.h"

namespace platform {

class Quad : public DisplayObject {
public:
    Quad(double width, double height, std::uint32_t color = 0xffffff);

    std::uint32_t color() const { return vertexColor(0); }  // 0xRRGGBB of corner 0
    void setColor(std::uint32_t color);                      // every corner
    std::uint32_t vertexColor(int vertexIndex) const;
    void setVertexColor(int vertexIndex, std::uint32_t color);

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(Painter& painter) override;

    // The corners in local space, with their colours and texture coordinates.
    const Vertex (&vertices() const)[4] { return vertices_; }

protected:
    // Moves the corners to span (0, 0)..(width, height); keeps colours and coordinates.
    void setLocalSize(double width, double height);
    Vertex& vertex(int vertexIndex);  // throws std::out_of_range outside 0..3
    const Vertex& vertex(int vertexIndex) const;

    Vertex vertices_[4];
};

using QuadPtr = std::shared_ptr<Quad>;

}  // namespace platform
