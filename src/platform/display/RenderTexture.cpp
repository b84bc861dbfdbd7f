/*
 * Draws display objects into a bitmap in memory and uploads the result to a backend texture. A
 * draw renders the object into a scratch target the size of the touched area, reads that back,
 * blends it into the bitmap and uploads the area. The backend's former target is put back once the
 * pixels have been read. Clearing and disposing work on the same bitmap.
 */
#include "platform/display/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/core/PlatformLog.h"
#include "platform/display/Painter.h"

namespace platform {

namespace {

// Source pixels come from a scratch target cleared to transparent black and drawn with usual
// alpha blending, which leaves them premultiplied by their alpha.
void composeNormal(Bitmap& dst, const Bitmap& src, int x0, int y0) {
    for (int y = 0; y < src.height; ++y) {
        const std::uint8_t* s = src.pixel(0, y);
        std::uint8_t* d = dst.pixel(x0, y0 + y);
        for (int x = 0; x < src.width; ++x, s += 4, d += 4) {
            // Colour is tested along with alpha because a premultiplied pixel with zero alpha can
            // still add light.
            if (s[3] == 0 && s[0] == 0 && s[1] == 0 && s[2] == 0) continue;
            const float sa = s[3] / 255.f, da = d[3] / 255.f;
            // Source-over: the old pixel keeps the share the source does not cover. Source red 128
            // with alpha 128 over a transparent pixel gives keep 0, premul 0.502 and outA 0.502,
            // so the division restores straight red 255; over opaque black outA is 1 and red is
            // stored as 128.
            const float keep = da * (1 - sa);
            const float outA = sa + keep;
            for (int c = 0; c < 3; ++c) {
                float premul = s[c] / 255.f + d[c] / 255.f * keep;
                float straight = outA > 0 ? premul / outA : 0;
                d[c] = static_cast<std::uint8_t>(std::clamp(straight, 0.f, 1.f) * 255 + 0.5f);
            }
            d[3] = static_cast<std::uint8_t>(std::clamp(outA, 0.f, 1.f) * 255 + 0.5f);
        }
    }
}

// Premultiplied, erasing scales colour and alpha alike; kept straight, only alpha changes.
void composeErase(Bitmap& dst, const Bitmap& src, int x0, int y0) {
    for (int y = 0; y < src.height; ++y) {
        const std::uint8_t* s = src.pixel(0, y);
        std::uint8_t* d = dst.pixel(x0, y0 + y);
        for (int x = 0; x < src.width; ++x, s += 4, d += 4) {
            if (s[3] == 0) continue;
            // Adding 127 makes the integer division round to nearest: alpha 200 erased by 128 is
            // 200 * 127 = 25400, stored as 100. A source alpha of 255 gives 0.
            d[3] = static_cast<std::uint8_t>((d[3] * (255 - s[3]) + 127) / 255);
        }
    }
}

}  // namespace

// The base is initialised before pixels_, so it reads the size before the bitmap is moved away.
RenderTexture::RenderTexture(const std::shared_ptr<RenderBackend>& backend, RenderBackend::TextureId id, Bitmap pixels)
    : Texture(backend, id, pixels.width, pixels.height), pixels_(std::move(pixels)) {}

RenderTexturePtr RenderTexture::create(int width, int height) {
    auto backend = RenderBackend::current();
    if (!backend) throw std::logic_error("RenderTexture: no render backend has been created");
    if (width < 1 || height < 1) throw std::invalid_argument("RenderTexture: size below 1 pixel");
    Bitmap transparent;
    transparent.width = width;
    transparent.height = height;
    // The cast comes first so that the whole product is computed as size_t; in int, 40000 x 40000
    // x 4 would overflow.
    transparent.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    RenderBackend::TextureId id = backend->createTexture(transparent);
    if (id == RenderBackend::kNoTexture) {
        PlatformLog::warning("RenderTexture: the backend could not make a texture of " + std::to_string(width) + "x" +
                             std::to_string(height));
        return nullptr;
    }
    // The pixels the backend texture was made from are the texture's own from here on.
    return RenderTexturePtr(new RenderTexture(backend, id, std::move(transparent)));
}

void RenderTexture::draw(DisplayObject& object, const std::optional<Matrix>& matrix, double alpha,
                         BlendMode blendMode) {
    // Bumped ahead of the early returns, so a call that ends up drawing nothing counts as a change
    // too.
    DrawRevision::bump();
    if (isDisposed() || !object.visible()) return;
    const double drawAlpha = std::clamp(alpha, 0.0, 1.0) * object.alpha();
    if (drawAlpha <= 0) return;
    auto backend = liveBackend();
    if (!backend) return;

    BlendMode mode = blendMode != BlendMode::Auto ? blendMode : object.blendMode();
    if (mode == BlendMode::Auto) mode = BlendMode::Normal;
    if (mode != BlendMode::Normal && mode != BlendMode::Erase) {
        // Static, so the warning is logged once for all render textures together.
        static bool warned = false;
        if (!warned) {
            PlatformLog::warning("RenderTexture: only normal and erase blending are supported; drawn as normal");
            warned = true;
        }
        mode = BlendMode::Normal;
    }

    // Only the pixels the object can touch take part.
    const Matrix place = matrix ? *matrix : object.transformationMatrix();
    // The bounds are taken in the object's own space and then placed, so the transforms of its
    // parents play no part unless the caller puts them into `matrix`.
    const Rectangle bounds = place.transformRect(object.getBounds(&object));
    // Converting NaN, infinity or any value outside int's range to int is undefined, so non-finite
    // bounds stop here, before the casts.
    if (!std::isfinite(bounds.x) || !std::isfinite(bounds.y) || !std::isfinite(bounds.width) ||
        !std::isfinite(bounds.height)) {
        return;
    }
    // Rounding outward keeps partly covered pixels: x 10.3 with width 5 ends at 15.3 and takes
    // columns 10 to 15. The result is then cut to the texture, and an object wholly outside leaves
    // an empty area.
    const int x0 = std::max(0, static_cast<int>(std::floor(bounds.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(bounds.y)));
    const int x1 = std::min(pixels_.width, static_cast<int>(std::ceil(bounds.right())));
    const int y1 = std::min(pixels_.height, static_cast<int>(std::ceil(bounds.bottom())));
    if (x1 <= x0 || y1 <= y0) return;
    const PixelRect area{x0, y0, x1 - x0, y1 - y0};

    const RenderBackend::TextureId previousTarget = backend->target();
    const RenderBackend::TextureId scratch = backend->createTargetTexture(area.width, area.height);
    if (scratch == RenderBackend::kNoTexture) {
        PlatformLog::warning("RenderTexture: no scratch target for drawing; nothing drawn");
        return;
    }
    backend->setTarget(scratch);
    backend->clear(0x000000, 0);
    {
        Painter painter(*backend);
        // Shifts texture pixels to scratch pixels: with x0 10 and y0 20, the point (12, 25) lands
        // on (2, 5).
        const Matrix projection{1, 0, 0, 1, -double(x0), -double(y0)};
        painter.begin(projection);
        Matrix m = place;
        m.concat(projection);
        // render is called directly rather than through drawObject, so placement and alpha are set
        // by hand and the object's own are not applied twice. The mode is Normal even for erasing,
        // because the erase step needs the drawn alpha as coverage.
        painter.state().matrix = m;
        painter.state().alpha = drawAlpha;
        painter.state().blendMode = BlendMode::Normal;
        object.render(painter);
        // Must come before readPixels: quads still batched would be missing from the pixels read.
        painter.end();
    }
    const Bitmap drawn = backend->readPixels();
    backend->setTarget(previousTarget);
    backend->destroyTexture(scratch);
    // The compose loops run over the source's size, and only `area` is known to lie inside the
    // texture; a larger bitmap would write past it.
    if (drawn.width != area.width || drawn.height != area.height) return;

    if (mode == BlendMode::Erase) {
        composeErase(pixels_, drawn, x0, y0);
    } else {
        composeNormal(pixels_, drawn, x0, y0);
    }
    backend->updateTexture(backendId(), pixels_, area);
}

void RenderTexture::clear() {
    DrawRevision::bump();
    if (isDisposed()) return;
    std::fill(pixels_.rgba.begin(), pixels_.rgba.end(), 0);
    if (auto backend = liveBackend()) backend->updateTexture(backendId(), pixels_);
}

void RenderTexture::dispose() {
    Texture::dispose();
    pixels_ = Bitmap();
}

}  // namespace platform
