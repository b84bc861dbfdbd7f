/*
 * Runs the display engine on a software backend in memory and lets a test drive it frame by frame.
 * Touches are only queued by touch() and take effect when a later step() or advance() runs the
 * engine. Screenshots and pixels are read from the backend, so they show a change only after a
 * step has drawn it.
 */
#include "support/HeadlessHarness.h"

#include <stdexcept>

#include "platform/display/Juggler.h"
#include "platform/display/Stage.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchProcessor.h"
#include "platform/render/Screenshot.h"
#include "platform/render/SoftwareRenderBackend.h"

namespace platform::test {

HeadlessHarness::HeadlessHarness(int width, int height, Engine::RootFactory root, std::string driverInfo) {
    backend_ = SoftwareRenderBackend::createHeadless(width, height);
    if (!backend_) throw std::runtime_error("headless render backend could not be created");
    backend_->makeCurrent();
    engine_ = std::make_unique<Engine>(std::move(root), backend_.get(), Rectangle{0, 0, double(width), double(height)},
                                       std::move(driverInfo));
    engine_->start();
}

// The engine holds a plain pointer to the backend, so it has to go first.
HeadlessHarness::~HeadlessHarness() { engine_.reset(); }

Stage& HeadlessHarness::stage() { return engine_->stage(); }
Juggler& HeadlessHarness::juggler() { return engine_->juggler(); }

void HeadlessHarness::step(int frames, double seconds) {
    for (int i = 0; i < frames; ++i) engine_->nextFrame(seconds);
}

void HeadlessHarness::advance(double seconds) { engine_->advanceTime(seconds); }

void HeadlessHarness::touch(int id, TouchPhase phase, double x, double y) {
    engine_->touchProcessor().enqueue(id, phase, x, y);
}

void HeadlessHarness::tap(double x, double y, int id) {
    touch(id, TouchPhase::Began, x, y);
    // Without a frame in between, both phases would wait in the queue together.
    step();
    touch(id, TouchPhase::Ended, x, y);
    step();
}

Bitmap HeadlessHarness::screenshot() { return Screenshot::capture(*backend_); }

bool HeadlessHarness::savePng(const std::string& path) { return Screenshot::save(*backend_, path); }

std::uint32_t HeadlessHarness::pixel(int x, int y) {
    Bitmap b = screenshot();
    // Outside the surface the result is 0, the same as a fully transparent black pixel.
    if (x < 0 || y < 0 || x >= b.width || y >= b.height) return 0;
    const std::uint8_t* p = b.pixel(x, y);
    // The bytes 255, 128, 0, 255 give 0xFF8000FF.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

}  // namespace platform::test
