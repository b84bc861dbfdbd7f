#pragma once
// Pictures of what was drawn: the pixels of the backend's current target (the headless
// surface, the window or a target texture), written to and read from PNG files, or
// encoded as PNG in memory.
#include <string>

#include "platform/core/Bitmap.h"
#include "platform/render/RenderBackend.h"

namespace platform {

class Screenshot {
public:
    static Bitmap capture(RenderBackend& backend);
    // False with a warning when the file cannot be written.
    static bool writePng(const Bitmap& bitmap, const std::string& path);
    // The PNG bytes of the bitmap; empty with a warning when it cannot be encoded.
    static std::string encodePng(const Bitmap& bitmap);
    // Empty with a warning when the file cannot be read.
    static Bitmap readPng(const std::string& path);
    // capture, then writePng.
    static bool save(RenderBackend& backend, const std::string& path);
};

}  // namespace platform
