#pragma once
// A count of the changes to anything that could be drawn: a display object moved, changed,
// was added or removed, a clip advanced, a texture changed. The frame loop draws a frame only
// when the count moved since the frame it drew last; clocks, input and logic run regardless.
// A change off the stage counts too: at worst one frame more is drawn than needed.
#include <cstdint>

namespace platform {

class DrawRevision {
public:
    static void bump() { ++value_; }
    static std::uint64_t current() { return value_; }

    // Sets `field` to `value`, counting a change when it differs.
    template <class T>
    static void assign(T& field, const T& value) {
        if (field == value) return;
        field = value;
        bump();
    }

private:
    static inline std::uint64_t value_ = 0;
};

}  // namespace platform
