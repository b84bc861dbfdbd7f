#pragma once
// A picture the display list can draw. A root texture owns a backend texture (made on the
// current render backend from a bitmap or a PNG); a sub-texture shows a region of its parent,
// e.g. one entry of an atlas, and keeps the parent alive. A trimmed sub-texture has a frame:
// its full size, of which the region is the part that holds pixels (the rest is transparent).
//
// Texture coordinates that display objects use run 0..1 over the texture's own width and
// height (over the frame when trimmed); the painter maps them into the root's space.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Bitmap.h"
#include "platform/core/Geometry.h"
#include "platform/render/RenderBackend.h"

namespace platform {

class Texture;
using TexturePtr = std::shared_ptr<Texture>;

class Texture {
public:
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // ---- making textures ---------------------------------------------------------------------
    // Root textures are made on RenderBackend::current(); with no backend they throw
    // std::logic_error. An empty bitmap or an unreadable PNG gives nullptr and a warning.
    static TexturePtr fromBitmap(const Bitmap& bitmap);
    static TexturePtr fromPngFile(const std::string& path);
    static TexturePtr fromPngBytes(const std::uint8_t* data, std::size_t size);
    // A region of the parent, in the parent's own pixels; `frame` places the region inside
    // the texture's full size (frame.x and frame.y are the region's offset negated, as atlas
    // files write them). Throws std::invalid_argument when the parent is null.
    static TexturePtr fromRegion(TexturePtr parent, const Rectangle& region,
                                 const std::optional<Rectangle>& frame = std::nullopt);

    // ---- pictures ----------------------------------------------------------------------------
    // Decoded RGBA (straight alpha); empty with a warning when unreadable.
    static Bitmap decodePngFile(const std::string& path);
    static Bitmap decodePngBytes(const std::uint8_t* data, std::size_t size);
    // A fully transparent picture of width x height with a filled disc of colour 0xRRGGBB
    // and opacity `alpha`, centred at (cx, cy); its edge is smoothed over about one pixel.
    static Bitmap drawFilledCircle(int width, int height, double cx, double cy, double radius, std::uint32_t color,
                                   double alpha = 1);

    // ---- size and place ----------------------------------------------------------------------
    double width() const { return width_; }    // the frame's size when trimmed
    double height() const { return height_; }
    bool isRoot() const { return !parent_; }
    const Texture& root() const { return *root_; }
    const TexturePtr& parent() const { return parent_; }             // nullptr for a root
    const Rectangle& region() const { return region_; }              // in the parent's pixels
    const std::optional<Rectangle>& frame() const { return frame_; }

    // ---- texture coordinates -----------------------------------------------------------------
    // The root's coordinates of a point given in this texture's own 0..1 space.
    void mapToRoot(float& u, float& v) const {
        u = static_cast<float>(rootU0_ + u * rootUScale_);
        v = static_cast<float>(rootV0_ + v * rootVScale_);
    }
    // The part of the own 0..1 space that holds pixels: all of it unless the texture (or a
    // parent) is trimmed.
    const Rectangle& contentRect() const { return content_; }
    bool isTrimmed() const { return trimmed_; }

    // ---- backend -----------------------------------------------------------------------------
    RenderBackend::TextureId backendId() const { return root_->id_; }
    // The backend the root texture lives on, for checking that a painter may draw it; not
    // for calling (it may be gone).
    const RenderBackend* backendAddress() const { return root_->backendAddress_; }
    // The root's pixels when it keeps them (render textures do), else nullptr.
    virtual const Bitmap* pixels() const { return nullptr; }
    // Frees a root's backend texture (a sub-texture owns none); drawing it shows nothing.
    virtual void dispose();
    bool isDisposed() const { return root_->id_ == RenderBackend::kNoTexture; }

protected:
    // A root texture of the given size on `backend`, owning `id`.
    Texture(const std::shared_ptr<RenderBackend>& backend, RenderBackend::TextureId id, int width, int height);
    std::shared_ptr<RenderBackend> liveBackend() const { return backend_.lock(); }

private:
    Texture(TexturePtr parent, const Rectangle& region, const std::optional<Rectangle>& frame);
    static TexturePtr fromBitmapOn(const std::shared_ptr<RenderBackend>& backend, const Bitmap& bitmap);

    // root only
    std::weak_ptr<RenderBackend> backend_;
    const RenderBackend* backendAddress_ = nullptr;
    RenderBackend::TextureId id_ = RenderBackend::kNoTexture;

    const Texture* root_ = this;
    TexturePtr parent_;
    Rectangle region_;
    std::optional<Rectangle> frame_;
    double width_ = 0, height_ = 0;
    double rootU0_ = 0, rootV0_ = 0, rootUScale_ = 1, rootVScale_ = 1;
    Rectangle content_{0, 0, 1, 1};
    bool trimmed_ = false;
};

}  // namespace platform
