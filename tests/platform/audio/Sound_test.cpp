#include "platform/audio/Sound.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "TestWav.h"
#include "platform/audio/SoundSystem.h"

using platform::Sound;
using platform::SoundSystem;

namespace {

class SoundTest : public audiotest::SoundSystemTest {};

TEST_F(SoundTest, WavBytesDecodeToTheirLength) {
    struct Case { int ms; int rate; };
    for (Case c : {Case{100, 22050}, Case{250, 44100}, Case{1000, 11025}}) {
        auto sound = Sound::fromBytes(testwav::tone(c.ms, c.rate));
        ASSERT_NE(sound, nullptr) << c.ms << " ms at " << c.rate;
        EXPECT_FALSE(sound->silent());
        EXPECT_NEAR(sound->length(), c.ms, 1.0) << c.ms << " ms at " << c.rate;
    }
}

TEST_F(SoundTest, Mp3FileDecodes) {
    std::string error;
    auto sound = Sound::fromFile(std::string(TOZZLE_FIXTURES_DIR) + "/audio/tone_300ms.mp3", &error);
    ASSERT_NE(sound, nullptr) << error;
    EXPECT_FALSE(sound->silent());
    // The encoder pads the start and end by a few tens of milliseconds.
    EXPECT_GT(sound->length(), 250);
    EXPECT_LT(sound->length(), 450);
}

TEST_F(SoundTest, UndecodableOrMissingDataGivesNoSoundAndAReason) {
    std::string error;
    std::vector<std::uint8_t> garbage(64, 0x5a);
    EXPECT_EQ(Sound::fromBytes(garbage, &error), nullptr);
    EXPECT_FALSE(error.empty());

    error.clear();
    EXPECT_EQ(Sound::fromFile(std::string(TOZZLE_FIXTURES_DIR) + "/audio/no_such_file.mp3", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(SoundTest, DataThatOnlyLooksLikeASoundLoadsAndStaysSilent) {
    // Decoded at its first play: a WAV header over garbage is found out only then.
    auto bytes = testwav::tone(100);
    std::fill(bytes.begin() + 12, bytes.end(), std::uint8_t(0x5a));
    auto sound = Sound::fromBytes(bytes);
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->silent());
    EXPECT_EQ(sound->length(), 0);
    EXPECT_EQ(SoundSystem::getInstance().play(sound), nullptr);
}

}  // namespace

namespace {

TEST_F(SoundTest, SoundOutlivingTheDeviceIsFreedSafely) {
    auto sound = Sound::fromBytes(testwav::tone(100));
    ASSERT_NE(sound, nullptr);
    ASSERT_FALSE(sound->silent());
    platform::SoundSystem::getInstance().close();
    sound.reset();  // after the mixer and the audio subsystem are gone: must touch neither
}

}  // namespace
