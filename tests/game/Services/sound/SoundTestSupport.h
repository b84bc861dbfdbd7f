#pragma once
// Shared by the sound tests: an open sound system on the dummy driver, sounds in the game's
// asset manager under the names a test asks for (all the same short tone), a display engine
// for the shared clock of fades, and the application clock stepped by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/Common/Resources/ResourceManager.h"
#include "game/Services/utils/SoundGroup.h"
#include "platform/audio/SoundChannel.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/MainQueue.h"
#include "platform/display/Engine.h"
#include "platform/display/Juggler.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Timer.h"
#include "support/GameAssets.h"
#include "support/GameTestEnvironment.h"

namespace soundtest {

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_TRUE(platform::SoundSystem::getInstance().open());
        // Well past the start, so the first play of a group is more than 100 ms after its
        // (never happened) last start.
        platform::Clock::instance().advance(1000);
    }
    void TearDown() override {
        tozzle::ResourceManager::reset();
        platform::MainQueue::reset();
        platform::SoundSystem::getInstance().close();
    }

    // Loads the tone under each name.
    void provideSounds(const std::vector<std::string>& names) {
        auto& am = tozzle::ResourceManager::am();
        for (const auto& name : names) am.enqueue(name, std::string(TOZZLE_FIXTURES_DIR) + "/audio/tone_300ms.mp3");
        ASSERT_TRUE(tozzle::test::loadQueuedAssets());
        for (const auto& name : names) ASSERT_NE(am.getSound(name), nullptr) << name;
    }

    // Moves the application clock and fires the runtime timers that fell due.
    static void step(std::int64_t ms) {
        platform::Clock::instance().advance(ms);
        platform::Timer::updateAll();
    }

    // The keys a group plays now, and those waiting, oldest first.
    static std::vector<std::string> playing(const tozzle::SoundGroup& g) {
        std::vector<std::string> keys;
        for (const auto& p : g.playing()) keys.push_back(p.entry.key());
        return keys;
    }
    static std::vector<std::string> waiting(const tozzle::SoundGroup& g) {
        std::vector<std::string> keys;
        for (const auto& e : g.waiting()) keys.push_back(e.key());
        return keys;
    }
    static std::shared_ptr<platform::SoundChannel> channelOf(const tozzle::SoundGroup& g, const std::string& key) {
        for (const auto& p : g.playing())
            if (p.entry.key() == key) return p.channel;
        return nullptr;
    }

    tozzle::test::GameTestEnvironment env;
    platform::Engine engine{{}, nullptr, platform::Rectangle{0, 0, 64, 64}};
};

using Keys = std::vector<std::string>;

}  // namespace soundtest
