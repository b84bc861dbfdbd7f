#pragma once

namespace platform {

// How an object's pixels combine with what lies under them. Auto takes the parent's mode.
enum class BlendMode {
    Auto,
    Normal,  // usual alpha blending
    Add,     // additive
    Erase,   // multiplies the destination, colour and alpha, by one minus the source alpha
    None,    // replaces the destination
};

}  // namespace platform
