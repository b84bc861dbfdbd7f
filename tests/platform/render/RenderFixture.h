/*
 * Gives each test a fresh software backend and judges drawing by its pixels. One call to draw
 * paints an object and stores the resulting frame, which at then looks up, so draw has to come
 * first and a later draw replaces both the frame and the call count. Pictures are made and read as
 * four bytes per pixel in the order red, green, blue, alpha. LogCapture is independent of this
 * path and listens through the log's static sink.
 */
#pragma once
// Shared by the render tests: a headless backend, a way to draw a display object into it and
// read pixels back, pictures of solid colours, and a capture of platform warnings.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Bitmap.h"
#include "platform/core/PlatformLog.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Painter.h"
#include "platform/render/SoftwareRenderBackend.h"

namespace platform::test {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// Compares channel by channel and returns a result that prints both colours on failure. With the
// default tolerance, 126 to 130 pass for 128, which leaves room for rounding in blending; a
// tolerance of 0 demands an exact match.
inline ::testing::AssertionResult near(const Rgba& got, const Rgba& want, int tolerance = 2) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << "," << got.a
                                         << ") want (" << want.r << "," << want.g << "," << want.b << ","
                                         << want.a << ")";
}

inline Rgba pixelOf(const Bitmap& bitmap, int x, int y) {
    const std::uint8_t* p = bitmap.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

inline Bitmap solidBitmap(int width, int height, Rgba c) {
    Bitmap b;
    b.width = width;
    b.height = height;
    // The cast comes first so that the whole product is computed as size_t. A 30 x 10 picture
    // takes 1200 bytes, with no padding between rows.
    b.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int i = 0; i < width * height; ++i) {
        b.rgba[i * 4 + 0] = static_cast<std::uint8_t>(c.r);
        b.rgba[i * 4 + 1] = static_cast<std::uint8_t>(c.g);
        b.rgba[i * 4 + 2] = static_cast<std::uint8_t>(c.b);
        b.rgba[i * 4 + 3] = static_cast<std::uint8_t>(c.a);
    }
    return b;
}

// Overwrites all four channels without blending. The right and bottom ends are exclusive: x0 = 10
// and w = 10 change columns 10 to 19. Nothing is clipped here, so the rectangle must lie inside
// the bitmap; a width or height of zero changes nothing.
inline void fillRect(Bitmap& b, int x0, int y0, int w, int h, Rgba c) {
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            std::uint8_t* p = b.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(c.r);
            p[1] = static_cast<std::uint8_t>(c.g);
            p[2] = static_cast<std::uint8_t>(c.b);
            p[3] = static_cast<std::uint8_t>(c.a);
        }
    }
}

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255},
    kBlack{0, 0, 0, 255}, kYellow{255, 255, 0, 255}, kMagenta{255, 0, 255, 255}, kClear{0, 0, 0, 0};

// Collects the platform's warnings while it lives.
class LogCapture {
public:
    LogCapture() {
        // The sink keeps a pointer to this object, so the capture must stay where it was built
        // while it is installed. Messages of other levels are dropped.
        PlatformLog::setSink([this](PlatformLog::Level level, const std::string& text) {
            if (level == PlatformLog::Level::Warning || level == PlatformLog::Level::Error) lines.push_back(text);
        });
    }
    // Runs before lines is destroyed, so the sink cannot write to a dead vector. It installs an
    // empty sink rather than the previous one, so captures should not be nested.
    ~LogCapture() { PlatformLog::setSink({}); }
    bool contains(const std::string& part) const {
        for (const auto& l : lines) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::string> lines;
};

// A headless backend of 128 x 128 pixels, current for the test.
class RenderTest : public ::testing::Test {
protected:
    static constexpr int kSize = 128;

    void SetUp() override {
        backend = SoftwareRenderBackend::createHeadless(kSize, kSize);
        // A fatal failure in SetUp keeps the test body from running, so tests can use backend
        // without checking it.
        ASSERT_TRUE(backend);
    }

    // Clears the screen to `background`, draws the object with its own transform and keeps
    // what came out.
    void draw(DisplayObject& object, std::uint32_t background = 0x000000) {
        // Clearing and reading back work on the current target, so the screen is selected first in
        // case a test left a texture as target.
        backend->setTarget(RenderBackend::kNoTexture);
        backend->clear(background, 1);
        Painter painter(*backend);
        painter.begin();
        painter.drawObject(object);
        painter.end();
        drawCalls = painter.drawCalls();
        frame = backend->readPixels();
    }
    Rgba at(int x, int y) const { return pixelOf(frame, x, y); }

    std::shared_ptr<SoftwareRenderBackend> backend;
    Bitmap frame;
    int drawCalls = 0;
};

}  // namespace platform::test
