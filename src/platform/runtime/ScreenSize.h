#pragma once
// The device screen's full size in native pixels.

namespace platform {

struct ScreenSize {
    int width = 0;
    int height = 0;

    ScreenSize swapped() const { return {height, width}; }
    bool operator==(const ScreenSize&) const = default;
};

}  // namespace platform
