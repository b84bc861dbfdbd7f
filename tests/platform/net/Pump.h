#pragma once
// Drives an HttpLoader the way the frame loop does, for tests against the loopback server.
// The wall-clock limit only keeps a broken test from hanging; no test measures time.
#include <chrono>
#include <functional>
#include <thread>

#include "platform/net/HttpLoader.h"

namespace nettest {

inline bool pumpUntil(platform::HttpLoader& loader, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        loader.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A few more frames, to show that nothing else arrives afterwards.
inline void pumpFrames(platform::HttpLoader& loader, int frames = 30) {
    for (int i = 0; i < frames; ++i) {
        loader.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace nettest
