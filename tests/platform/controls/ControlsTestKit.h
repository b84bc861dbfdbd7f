#pragma once
// Helpers for the control kit's tests: plain-coloured textures, rows that count their draws
// and touches, and finger gestures on a headless harness.
#include <cstdint>
#include <vector>

#include "platform/core/Bitmap.h"
#include "platform/display/Quad.h"
#include "platform/display/Texture.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"
#include "support/HeadlessHarness.h"

namespace platform::test {

// A texture of one opaque colour (0xRRGGBB); needs a current render backend (a harness).
inline TexturePtr solidTexture(int width, int height, std::uint32_t rgb) {
    Bitmap b;
    b.width = width;
    b.height = height;
    b.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < b.rgba.size(); i += 4) {
        b.rgba[i] = static_cast<std::uint8_t>(rgb >> 16);
        b.rgba[i + 1] = static_cast<std::uint8_t>(rgb >> 8);
        b.rgba[i + 2] = static_cast<std::uint8_t>(rgb);
        b.rgba[i + 3] = 255;
    }
    return Texture::fromBitmap(b);
}

// The opaque pixel 0xRRGGBBAA of a colour.
constexpr std::uint32_t opaque(std::uint32_t rgb) { return (rgb << 8) | 0xff; }

// A list row: a coloured quad that knows its index and records its draws and touch phases.
class Row : public Quad {
public:
    Row(int index, double width, double height, std::uint32_t color) : Quad(width, height, color), index(index) {
        addEventListener(TouchEvent::TOUCH, [this](Event& e) {
            for (auto* t : static_cast<TouchEvent&>(e).getTouches(this)) phases.push_back(t->phase);
        });
    }
    void render(Painter& painter) override {
        ++draws;
        Quad::render(painter);
    }

    int index;
    int draws = 0;
    std::vector<TouchPhase> phases;
};

// Finger gestures, one input per frame of 1/60 s.
struct Finger {
    HeadlessHarness& harness;
    int id = 1;

    void down(double x, double y) { input(TouchPhase::Began, x, y); }
    void moveTo(double x, double y) { input(TouchPhase::Moved, x, y); }
    void up(double x, double y) { input(TouchPhase::Ended, x, y); }
    // Holds still long enough for the release to carry no speed.
    void hold() { harness.step(12); }
    void input(TouchPhase phase, double x, double y) {
        harness.touch(id, phase, x, y);
        harness.step();
    }
};

}  // namespace platform::test
