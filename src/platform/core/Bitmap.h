#pragma once
// A decoded picture in memory: 8-bit RGBA, rows top to bottom, not premultiplied.
#include <cstdint>
#include <vector>

namespace platform {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
    // Not empty, and holding all width * height * 4 bytes: fit to upload, draw or write.
    bool complete() const { return !empty() && rgba.size() >= static_cast<std::size_t>(width) * height * 4; }
    std::uint8_t* pixel(int x, int y) { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    const std::uint8_t* pixel(int x, int y) const { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

}  // namespace platform
