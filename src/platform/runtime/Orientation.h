#pragma once
// How the device is held, relative to its default (portrait) orientation.
#include <string_view>

namespace platform {

enum class Orientation { Default, RotatedRight, UpsideDown, RotatedLeft, Unknown };

// The runtime's names for the orientations: "default", "rotatedRight", "upsideDown",
// "rotatedLeft", "unknown".
constexpr std::string_view orientationName(Orientation o) {
    switch (o) {
        case Orientation::Default: return "default";
        case Orientation::RotatedRight: return "rotatedRight";
        case Orientation::UpsideDown: return "upsideDown";
        case Orientation::RotatedLeft: return "rotatedLeft";
        case Orientation::Unknown: return "unknown";
    }
    return "unknown";
}

// A quarter turn further: default -> rotatedRight -> upsideDown -> rotatedLeft -> default.
constexpr Orientation nextQuarterTurn(Orientation o) {
    switch (o) {
        case Orientation::Default: return Orientation::RotatedRight;
        case Orientation::RotatedRight: return Orientation::UpsideDown;
        case Orientation::UpsideDown: return Orientation::RotatedLeft;
        case Orientation::RotatedLeft: return Orientation::Default;
        case Orientation::Unknown: return Orientation::Default;
    }
    return Orientation::Default;
}

// Sideways orientations show the screen with its sides swapped.
constexpr bool isSideways(Orientation o) { return o == Orientation::RotatedLeft || o == Orientation::RotatedRight; }

}  // namespace platform
