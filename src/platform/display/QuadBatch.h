#pragma once
// Many quads and images copied into one list of vertices and drawn together: a batch keeps
// no link to what was added, so changing the originals later changes nothing here.
// Consecutive entries with the same atlas become one draw call.
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"

namespace platform {

class QuadBatch : public DisplayObject {
public:
    QuadBatch() = default;

    // Adds a copy of the quad or image as it would appear in the batch's space: placed by
    // `matrix` when given, else by its own transform; with its alpha times `alpha`.
    void addQuad(const Quad& quad, const std::optional<Matrix>& matrix = std::nullopt, double alpha = 1);
    void addImage(const Image& image, const std::optional<Matrix>& matrix = std::nullopt, double alpha = 1);
    // Adds every quad of another batch, placed by `matrix` and with its alpha times `alpha`.
    void addQuadBatch(const QuadBatch& batch, const Matrix& matrix, double alpha = 1);
    void reset();  // removes every quad
    int numQuads() const { return static_cast<int>(entries_.size()); }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(Painter& painter) override;

private:
    struct Entry {
        TexturePtr texture;  // nullptr for a plain quad
        Vertex vertices[4];  // in the batch's space
    };
    void add(const Quad& quad, TexturePtr texture, const std::optional<Matrix>& matrix, double alpha);

    std::vector<Entry> entries_;
};

using QuadBatchPtr = std::shared_ptr<QuadBatch>;

}  // namespace platform
