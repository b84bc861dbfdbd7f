/*
 * Reads a backend's pixels into a Bitmap and writes bitmaps as PNG, to a file or into a string.
 * Both writers borrow the bitmap's pixels through a temporary SDL surface, which each frees before
 * returning. Failures are logged and come back as false or an empty string.
 */
#include "platform/render/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/PlatformLog.h"
#include "platform/display/Texture.h"

namespace platform {

// Reads whatever target is current, which is the screen only when no target texture is set.
Bitmap Screenshot::capture(RenderBackend& backend) { return backend.readPixels(); }

namespace {

// A surface over the bitmap's pixels; nullptr with a warning. SDL only reads the pixels
// through it, so the cast away from const is safe.
SDL_Surface* surfaceOf(const Bitmap& bitmap, const std::string& what) {
    if (!bitmap.complete()) {
        PlatformLog::warning("Screenshot: nothing to write to " + what);
        return nullptr;
    }
    // The surface refers to the pixels without owning them, so the bitmap must outlive it; the
    // pitch of width * 4 means tightly packed rows.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bitmap.rgba.data()),
                                                              bitmap.width, bitmap.height, 32, bitmap.width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) PlatformLog::warning(std::string("Screenshot: ") + SDL_GetError());
    return surface;
}

}  // namespace

std::string Screenshot::encodePng(const Bitmap& bitmap) {
    SDL_Surface* surface = surfaceOf(bitmap, "a PNG in memory");
    if (!surface) return {};
    // Room for the pixels stored uncompressed with every row's filter byte and the chunks.
    std::string buffer(bitmap.rgba.size() + static_cast<std::size_t>(bitmap.height) + 65536, '\0');
    // This stream cannot grow beyond the buffer, hence the generous size: 100 by 50 pixels get
    // 20000 + 50 + 65536 = 85586 bytes.
    SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    const bool ok = out && IMG_SavePNG_RW(surface, out, 0) == 0;
    // The write position is the PNG's length and must be read before the stream is closed; the
    // buffer is cut down to it below.
    const Sint64 size = out ? SDL_RWtell(out) : 0;
    if (out) SDL_RWclose(out);
    SDL_FreeSurface(surface);
    if (!ok || size <= 0) {
        PlatformLog::warning(std::string("Screenshot: cannot encode a PNG: ") + IMG_GetError());
        return {};
    }
    buffer.resize(static_cast<std::size_t>(size));
    return buffer;
}

bool Screenshot::writePng(const Bitmap& bitmap, const std::string& path) {
    SDL_Surface* surface = surfaceOf(bitmap, path);
    if (!surface) return false;
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) PlatformLog::warning("Screenshot: cannot write " + path + ": " + IMG_GetError());
    return ok;
}

Bitmap Screenshot::readPng(const std::string& path) { return Texture::decodePngFile(path); }

bool Screenshot::save(RenderBackend& backend, const std::string& path) { return writePng(capture(backend), path); }

}  // namespace platform
