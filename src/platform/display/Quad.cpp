/*
 * Keeps a rectangle as four corner vertices, and size, colour and texture coordinates are all
 * edits of that one array. The constructor sets the texture coordinates once, then sizes and
 * colours the corners through the same setters that later callers use, which bump DrawRevision.
 * Drawing hands the array to the painter with no texture.
 */
#include "platform/display/Quad.h"

#include <stdexcept>
#include <string>

namespace platform {

Quad::Quad(double width, double height, std::uint32_t color) {
    // Only the ones are written: the rest keep Vertex's default of 0, so corner 0 maps to (0, 0)
    // and corner 3 to (1, 1).
    vertices_[1].u = 1;
    vertices_[2].v = 1;
    vertices_[3].u = 1;
    vertices_[3].v = 1;
    setLocalSize(width, height);
    setColor(color);
}

void Quad::setLocalSize(double width, double height) {
    DrawRevision::bump();
    auto w = static_cast<float>(width), h = static_cast<float>(height);
    vertices_[0].x = 0;
    vertices_[0].y = 0;
    vertices_[1].x = w;
    vertices_[1].y = 0;
    vertices_[2].x = 0;
    vertices_[2].y = h;
    vertices_[3].x = w;
    vertices_[3].y = h;
}

Vertex& Quad::vertex(int vertexIndex) {
    if (vertexIndex < 0 || vertexIndex > 3) throw std::out_of_range("Quad: vertex index " + std::to_string(vertexIndex));
    return vertices_[vertexIndex];
}

const Vertex& Quad::vertex(int vertexIndex) const { return const_cast<Quad*>(this)->vertex(vertexIndex); }

void Quad::setColor(std::uint32_t color) {
    DrawRevision::bump();
    for (int i = 0; i < 4; ++i) setVertexColor(i, color);
}

std::uint32_t Quad::vertexColor(int vertexIndex) const {
    const Vertex& v = vertex(vertexIndex);
    // Alpha is left out: r 255, g 128, b 0 gives 0xff8000.
    return (std::uint32_t(v.r) << 16) | (std::uint32_t(v.g) << 8) | v.b;
}

void Quad::setVertexColor(int vertexIndex, std::uint32_t color) {
    DrawRevision::bump();
    Vertex& v = vertex(vertexIndex);
    // Each cast keeps the low 8 bits: 0x336699 >> 8 is 0x3366, stored as 0x66. The vertex's alpha
    // stays as it was.
    v.r = static_cast<std::uint8_t>(color >> 16);
    v.g = static_cast<std::uint8_t>(color >> 8);
    v.b = static_cast<std::uint8_t>(color);
}

Rectangle Quad::getBounds(const DisplayObject* targetSpace) const {
    Rectangle local{0, 0, vertices_[3].x, vertices_[3].y};
    return getTransformationMatrix(targetSpace).transformRect(local);
}

void Quad::render(Painter& painter) { painter.drawQuad(nullptr, vertices_); }

}  // namespace platform
