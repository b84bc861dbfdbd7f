#include "platform/audio/Sound.h"

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "TestWav.h"

using platform::Sound;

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
