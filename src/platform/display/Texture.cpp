/*
 * Turns bitmaps and PNG data into root textures, and regions of a parent into sub-textures. A root
 * is made by fetching the backend, decoding if needed, and uploading in fromBitmapOn, whose id the
 * new texture then owns. A sub-texture has no id of its own: its constructor folds the parent's
 * mapping into its own, so one scale and offset lead straight to the root however deep the
 * nesting. Roots hold the backend weakly, so a texture may outlive it and then skips the destroy
 * call.
 */
#include "platform/display/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/core/BoundedInput.h"
#include "platform/core/PlatformLog.h"
#include "platform/display/DrawRevision.h"

namespace platform {

namespace {

// The factories call this before decoding, so a missing backend throws even when the picture would
// be unreadable.
std::shared_ptr<RenderBackend> requireBackend() {
    auto backend = RenderBackend::current();
    if (!backend) throw std::logic_error("Texture: no render backend has been created");
    return backend;
}

// Copies a surface of any format into straight RGBA rows and frees it.
Bitmap bitmapFromSurface(SDL_Surface* loaded) {
    Bitmap bitmap;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The source is freed before the result is checked, so it is released on failure too; the
    // caller must not use it again.
    SDL_FreeSurface(loaded);
    if (!rgba) return bitmap;
    bitmap.width = rgba->w;
    bitmap.height = rgba->h;
    bitmap.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Rows are copied one by one because a surface's pitch may exceed width * 4, while the
    // bitmap's rows are packed.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(bitmap.pixel(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return bitmap;
}

}  // namespace

// ---- making textures -------------------------------------------------------------------------

Texture::Texture(const std::shared_ptr<RenderBackend>& backend, RenderBackend::TextureId id, int width, int height)
    : backend_(backend), backendAddress_(backend.get()), id_(id), region_{0, 0, double(width), double(height)},
      width_(width), height_(height) {}

// root_ is read from the parent before the parent is moved into parent_; this relies on root_
// being declared first in the class.
Texture::Texture(TexturePtr parent, const Rectangle& region, const std::optional<Rectangle>& frame)
    : root_(parent->root_), parent_(std::move(parent)), region_(region), frame_(frame) {
    const Texture& p = *parent_;
    // The own pixel p maps to the parent's pixel region.x + frame.x + p.
    double offsetX = region_.x, offsetY = region_.y;
    width_ = region_.width;
    height_ = region_.height;
    if (frame_) {
        // Frame offsets are normally negative: region x 64 with frame x -2 puts the own left edge
        // at parent pixel 62, two transparent pixels before the region.
        offsetX += frame_->x;
        offsetY += frame_->y;
        width_ = frame_->width;
        height_ = frame_->height;
    }
    // A size of zero is replaced by 1 in divisors only, which avoids dividing by zero here and for
    // w and h below.
    double pw = p.width_ > 0 ? p.width_ : 1, ph = p.height_ > 0 ? p.height_ : 1;
    // For a root 256 wide, region x 64 and frame {-2, -2, 36, 36}, the origin is 62 / 256 =
    // 0.2421875 and the scale 36 / 256 = 0.140625.
    rootU0_ = p.rootU0_ + p.rootUScale_ * offsetX / pw;
    rootV0_ = p.rootV0_ + p.rootVScale_ * offsetY / ph;
    rootUScale_ = p.rootUScale_ * width_ / pw;
    rootVScale_ = p.rootVScale_ * height_ / ph;

    // What holds pixels, in the own 0..1 space: the region inside the frame, and no more of
    // it than the parent's own content.
    double w = width_ > 0 ? width_ : 1, h = height_ > 0 ? height_ : 1;
    // With region width 32 in that 36 wide frame, the content starts at (64 - 62) / 36, about
    // 0.056, and spans 32 / 36, about 0.889.
    Rectangle regionPart{(region_.x - offsetX) / w, (region_.y - offsetY) / h, region_.width / w, region_.height / h};
    Rectangle parentPart{(p.content_.x * pw - offsetX) / w, (p.content_.y * ph - offsetY) / h,
                         p.content_.width * pw / w, p.content_.height * ph / h};
    content_ = regionPart.intersection(parentPart);
    // The tolerance keeps rounding in the divisions above from marking a full texture as trimmed.
    const double eps = 1e-9;
    trimmed_ = content_.x > eps || content_.y > eps || content_.right() < 1 - eps || content_.bottom() < 1 - eps;
}

// A disposed root has kNoTexture here, so its backend texture is not destroyed twice.
Texture::~Texture() {
    if (isRoot() && id_ != RenderBackend::kNoTexture) {
        if (auto backend = backend_.lock()) backend->destroyTexture(id_);
    }
}

// On a sub-texture this only bumps the draw revision. On a root, clearing the id also makes every
// sub-texture report itself disposed, since they read the id through root_.
void Texture::dispose() {
    DrawRevision::bump();
    if (!isRoot() || id_ == RenderBackend::kNoTexture) return;
    if (auto backend = backend_.lock()) backend->destroyTexture(id_);
    id_ = RenderBackend::kNoTexture;
}

TexturePtr Texture::fromBitmapOn(const std::shared_ptr<RenderBackend>& backend, const Bitmap& bitmap) {
    if (!bitmap.complete()) {
        PlatformLog::warning("Texture: empty or incomplete bitmap");
        return nullptr;
    }
    RenderBackend::TextureId id = backend->createTexture(bitmap);
    if (id == RenderBackend::kNoTexture) {
        PlatformLog::warning("Texture: the backend could not make a texture of " + std::to_string(bitmap.width) + "x" +
                             std::to_string(bitmap.height));
        return nullptr;
    }
    // The constructor is not public, so std::make_shared could not reach it; the new expression
    // works inside this member.
    return TexturePtr(new Texture(backend, id, bitmap.width, bitmap.height));
}

TexturePtr Texture::fromBitmap(const Bitmap& bitmap) { return fromBitmapOn(requireBackend(), bitmap); }

TexturePtr Texture::fromPngFile(const std::string& path) {
    auto backend = requireBackend();
    Bitmap bitmap = decodePngFile(path);
    // An empty bitmap stops here, so fromBitmapOn does not log a second warning for the same
    // failure.
    return bitmap.empty() ? nullptr : fromBitmapOn(backend, bitmap);
}

TexturePtr Texture::fromPngBytes(const std::uint8_t* data, std::size_t size) {
    auto backend = requireBackend();
    Bitmap bitmap = decodePngBytes(data, size);
    return bitmap.empty() ? nullptr : fromBitmapOn(backend, bitmap);
}

TexturePtr Texture::fromRegion(TexturePtr parent, const Rectangle& region, const std::optional<Rectangle>& frame) {
    if (!parent) throw std::invalid_argument("Texture::fromRegion: parent texture is null");
    return TexturePtr(new Texture(std::move(parent), region, frame));
}

// ---- pictures --------------------------------------------------------------------------------

Bitmap Texture::decodePngFile(const std::string& path) {
    // IMG_Load chooses the decoder itself, so other formats that SDL_image supports load here too;
    // decodePngBytes takes PNG only.
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        PlatformLog::warning("Texture: cannot read picture " + path + ": " + IMG_GetError());
        return {};
    }
    return bitmapFromSurface(loaded);
}

Bitmap Texture::decodePngBytes(const std::uint8_t* data, std::size_t size) {
    // The upper limit exists because SDL_RWFromConstMem takes the size as an int.
    if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
        PlatformLog::warning("Texture: no picture bytes");
        return {};
    }
    // The declared size is checked before decoding, so a few bytes that announce a huge picture
    // are refused before its pixels are allocated.
    const auto pixels = BoundedInput::declaredPixels({reinterpret_cast<const char*>(data), size});
    if (!pixels || *pixels > BoundedInput::kMaxImagePixels) {
        PlatformLog::warning(pixels ? "Texture: the PNG has too many pixels" : "Texture: the bytes are no PNG");
        return {};
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* loaded = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    // IMG_LoadPNG_RW leaves the stream open, so it is closed here whether or not decoding worked.
    if (rw) SDL_RWclose(rw);
    if (!loaded) {
        PlatformLog::warning(std::string("Texture: cannot decode PNG bytes: ") + IMG_GetError());
        return {};
    }
    return bitmapFromSurface(loaded);
}

Bitmap Texture::drawFilledCircle(int width, int height, double cx, double cy, double radius, std::uint32_t color,
                                 double alpha) {
    Bitmap bitmap;
    if (width <= 0 || height <= 0) return bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    alpha = std::clamp(alpha, 0.0, 1.0);
    const auto r = static_cast<std::uint8_t>(color >> 16), g = static_cast<std::uint8_t>(color >> 8),
               b = static_cast<std::uint8_t>(color);
    // Coverage falls from 1 to 0 across the pixel that the edge passes through, measured
    // from each pixel's centre: a smooth edge without supersampling.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double dist = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // A pixel centre exactly on the radius gets coverage 0.5; with alpha 0.5 its stored
            // alpha is lround(63.75) = 64.
            double coverage = std::clamp(radius - dist + 0.5, 0.0, 1.0);
            if (coverage <= 0) continue;
            std::uint8_t* p = bitmap.pixel(x, y);
            // The colour is stored at full strength and only alpha carries the coverage, as the
            // bitmap holds straight alpha.
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = static_cast<std::uint8_t>(std::lround(255 * alpha * coverage));
        }
    }
    return bitmap;
}

}  // namespace platform
