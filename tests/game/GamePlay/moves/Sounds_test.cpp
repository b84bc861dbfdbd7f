#include "MovesFixture.h"

#include "game/Services/SoundService.h"
#include "platform/audio/SoundSystem.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Timer.h"

using namespace tozzle;
using movestest::MovesTest;

namespace {

// The chain's sounds as the player hears them: the drawing sound of each step and the
// threshold sound before the seventh cell.
class ChainSounds : public MovesTest {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_TRUE(platform::SoundSystem::getInstance().open());
        MovesTest::SetUp();
        auto& am = ResourceManager::am();
        for (const char* name : {"snd_match7", "snd_el_select0", "snd_el_select1", "snd_el_select2", "snd_el_select3",
                                 "snd_el_select4", "snd_el_select5", "snd_el_select6"})
            am.enqueue(name, std::string(TOZZLE_FIXTURES_DIR) + "/audio/tone_300ms.mp3");
        ASSERT_TRUE(test::loadQueuedAssets());
        startRows({movestest::kTop0, "1,1 1,1 1,1 1,1 1,1 1,1 1,1 1,1"}, movestest::kAttrs);
    }
    void TearDown() override {
        MovesTest::TearDown();
        platform::SoundSystem::getInstance().close();
    }
    static std::string lastPlayed(const char* channel) {
        const auto* g = SoundService::getInstance().group(channel);
        return g && !g->playing().empty() ? g->playing().back().entry.key() : "";
    }
    // Well apart, so each group may start its next sound at once.
    static void later() {
        platform::Clock::instance().advance(1000);
        platform::Timer::updateAll();
    }
};

TEST_F(ChainSounds, EachStepPlaysItsNumberAndTheSeventhCellItsThreshold) {
    for (int i = 0; i < 6; ++i) {
        later();
        draw({8 + i});
        EXPECT_EQ(lastPlayed(SoundService::CHANNEL_SELECT), "snd_el_select" + std::to_string(i));
    }
    EXPECT_EQ(lastPlayed(SoundService::CHANNEL_MATCH), "");
    later();
    draw({14});
    EXPECT_EQ(lastPlayed(SoundService::CHANNEL_MATCH), "snd_match7");
    EXPECT_EQ(lastPlayed(SoundService::CHANNEL_SELECT), "snd_el_select6");
    // A step back plays the sound of the length it goes back to.
    later();
    draw({13});
    EXPECT_EQ(lastPlayed(SoundService::CHANNEL_SELECT), "snd_el_select5");
}

}  // namespace
