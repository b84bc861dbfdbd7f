#include "platform/render/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/PlatformLog.h"
#include "platform/display/Texture.h"

namespace platform {

Bitmap Screenshot::capture(RenderBackend& backend) { return backend.readPixels(); }

bool Screenshot::writePng(const Bitmap& bitmap, const std::string& path) {
    if (!bitmap.complete()) {
        PlatformLog::warning("Screenshot: nothing to write to " + path);
        return false;
    }
    // SDL only reads the pixels through the surface, so the cast away from const is safe.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bitmap.rgba.data()),
                                                              bitmap.width, bitmap.height, 32, bitmap.width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        PlatformLog::warning(std::string("Screenshot: ") + SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) PlatformLog::warning("Screenshot: cannot write " + path + ": " + IMG_GetError());
    return ok;
}

Bitmap Screenshot::readPng(const std::string& path) { return Texture::decodePngFile(path); }

bool Screenshot::save(RenderBackend& backend, const std::string& path) { return writePng(capture(backend), path); }

}  // namespace platform
