#pragma once
// Shared by the audio tests: a fixture that opens the sound system on the dummy driver, a
// bounded pump of the game thread's queue, and a tap on the mixed output.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "platform/audio/SoundSystem.h"
#include "platform/core/MainQueue.h"

namespace audiotest {

// Drains the game thread's queue until `done` holds or a generous limit passes; the limit
// only keeps a broken build from hanging, it measures nothing.
inline bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        platform::MainQueue::instance().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Sums of absolute sample values per side of what the mixer sends to the device. The mixer
// runs its post-mix hook under the lock that every channel change takes, so what is counted
// after a change returns was mixed with that change in place.
class OutputTap {
public:
    OutputTap() { Mix_SetPostMix(&OutputTap::onMix, this); }
    ~OutputTap() { Mix_SetPostMix(nullptr, nullptr); }

    // Counts `frames` fresh frames and answers their sums per side.
    bool collect(long long frames, long long& left, long long& right) {
        long long l0 = left_, r0 = right_, f0 = frames_;
        if (!pumpUntil([&] { return frames_.load() - f0 >= frames; })) return false;
        left = left_ - l0;
        right = right_ - r0;
        return true;
    }

private:
    static void onMix(void* self, Uint8* stream, int length) {
        auto* tap = static_cast<OutputTap*>(self);
        auto* samples = reinterpret_cast<const Sint16*>(stream);
        long long l = 0, r = 0, f = 0;
        for (int i = 0; i + 1 < length / 2; i += 2, ++f) {
            l += std::abs(samples[i]);
            r += std::abs(samples[i + 1]);
        }
        tap->left_ += l;
        tap->right_ += r;
        tap->frames_ += f;  // last, so a reader that sees the frames sees their sums
    }
    std::atomic<long long> left_{0}, right_{0}, frames_{0};
};

class SoundSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        platform::MainQueue::reset();
        ASSERT_TRUE(platform::SoundSystem::getInstance().open());
    }
    void TearDown() override {
        platform::SoundSystem::getInstance().close();
        platform::SoundSystem::getInstance().setMuted(false);
        platform::MainQueue::reset();
    }
    platform::SoundSystem& system() { return platform::SoundSystem::getInstance(); }
};

}  // namespace audiotest
