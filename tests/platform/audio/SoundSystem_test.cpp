/*
 * Plays short generated tones through the sound system and checks the outcome on the channel
 * handle and, in many tests, in SDL_mixer itself, by mixer channel number or by summing the mixed
 * output. The end of a sound is posted to the main queue, so a test sees a completion when it
 * drains that queue and not before. The sound system is a singleton: the fixture opens it before a
 * test and closes it afterwards, while the two tests at the end drive open and close themselves
 * because they need an open that fails.
 */
#include "platform/audio/SoundSystem.h"

#include <gtest/gtest.h>

#include <thread>

#include "AudioTestSupport.h"
#include "TestWav.h"
#include "platform/core/PlatformLog.h"

using audiotest::pumpUntil;
using platform::MainQueue;
using platform::Sound;
using platform::SoundChannel;
using platform::SoundSystem;

namespace {

// Adds tone making and completion counting to the shared fixture of the same name, which has
// already opened the system and reset the queue when a test body starts.
class SoundSystemTest : public audiotest::SoundSystemTest {
protected:
    std::shared_ptr<Sound> tone(int ms) {
        // A failed decode is recorded with EXPECT because ASSERT cannot be used in a function that
        // returns a value; the null sound then goes on to the caller.
        auto sound = Sound::fromBytes(testwav::tone(ms));
        EXPECT_NE(sound, nullptr);
        return sound;
    }
    // Counts completions of a channel, remembering the thread they ran on.
    struct Completions {
        int count = 0;
        std::thread::id thread;
        // The callback keeps this object's address, so the object must stay in place for as long
        // as a drain could still deliver the channel's completion.
        void listen(SoundChannel& channel) {
            channel.setOnComplete([this] {
                ++count;
                thread = std::this_thread::get_id();
            });
        }
    };
};

TEST_F(SoundSystemTest, PlayGivesAPlayingChannelAtItsVolume) {
    auto channel = system().play(tone(500), 0, 0, 0.5);
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_EQ(Mix_Playing(channel->mixerChannel()), 1);
    // A volume of -1 asks SDL_mixer for the current value without changing it. Its scale ends at
    // 128, so 0.5 reads back as 64.
    EXPECT_EQ(Mix_Volume(channel->mixerChannel(), -1), 64);
    EXPECT_DOUBLE_EQ(channel->volume(), 0.5);
}

TEST_F(SoundSystemTest, VolumeChangedWhilePlayingReachesTheMixer) {
    struct Case { double set; double kept; int mixer; };
    // Values outside 0 to 1 are clamped before they are kept: 1.7 is kept as 1 and gives 128, -0.3
    // is kept as 0. In between the mixer value is 128 times the volume, so 0.25 gives 32.
    const Case cases[] = {{0, 0, 0}, {0.25, 0.25, 32}, {1, 1, 128}, {1.7, 1, 128}, {-0.3, 0, 0}};
    auto channel = system().play(tone(2000), 0, 0, 0.5);
    ASSERT_NE(channel, nullptr);
    for (const Case& c : cases) {
        channel->setVolume(c.set);
        EXPECT_DOUBLE_EQ(channel->volume(), c.kept) << c.set;
        EXPECT_EQ(Mix_Volume(channel->mixerChannel(), -1), c.mixer) << c.set;
    }
}

TEST_F(SoundSystemTest, PanChangedWhilePlayingMovesTheOutput) {
    audiotest::OutputTap tap;
    // The tone must outlast both collections below, or silence at its end could pass for the
    // effect of the pan. It is mono, so an unpanned play would be heard on both sides.
    auto channel = system().play(tone(3000));
    ASSERT_NE(channel, nullptr);

    long long left = 0, right = 0;
    channel->setPan(-1);
    ASSERT_TRUE(tap.collect(4096, left, right));
    EXPECT_GT(left, 0);
    EXPECT_EQ(right, 0);

    channel->setPan(1);
    ASSERT_TRUE(tap.collect(4096, left, right));
    EXPECT_EQ(left, 0);
    EXPECT_GT(right, 0);
    EXPECT_DOUBLE_EQ(channel->pan(), 1);
}

TEST_F(SoundSystemTest, CompletionArrivesOnceOnTheGameThreadThroughTheQueue) {
    auto sound = tone(80);
    auto channel = system().play(sound);
    ASSERT_NE(channel, nullptr);
    Completions completions;
    // Listening after the play has begun loses nothing, even for a sound this short, because the
    // completion waits in the queue and nothing has drained it yet.
    completions.listen(*channel);

    ASSERT_TRUE(pumpUntil([&] { return completions.count > 0; }));
    EXPECT_EQ(completions.count, 1);
    EXPECT_EQ(completions.thread, std::this_thread::get_id());
    EXPECT_FALSE(channel->isPlaying());
    // A finished channel reports the full length as its position and does not fall back to 0.
    EXPECT_NEAR(channel->position(), sound->length(), 1e-9);

    // A second sound playing past the first one's end brings no second report.
    auto later = system().play(tone(80));
    ASSERT_NE(later, nullptr);
    Completions laterCompletions;
    laterCompletions.listen(*later);
    ASSERT_TRUE(pumpUntil([&] { return laterCompletions.count > 0; }));
    EXPECT_EQ(completions.count, 1);
}

TEST_F(SoundSystemTest, FinishedSoundIsNotReportedBeforeTheQueueIsDrained) {
    auto channel = system().play(tone(60));
    ASSERT_NE(channel, nullptr);
    Completions completions;
    completions.listen(*channel);
    // The loop below sleeps without draining, unlike pumpUntil, so the sound can end in the mixer
    // while its completion stays undelivered.
    int mixerChannel = channel->mixerChannel();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Mix_Playing(mixerChannel) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(Mix_Playing(mixerChannel), 0);
    EXPECT_EQ(completions.count, 0);
    MainQueue::instance().drain();
    EXPECT_EQ(completions.count, 1);
}

TEST_F(SoundSystemTest, LoopsKeepPlayingPastTheSoundsEnd) {
    auto sound = tone(60);
    auto once = system().play(sound, 0, 0);
    // The last argument is the number of repeats: with 0 the tone sounds once, with 100 the 60 ms
    // tone goes on for about six seconds, far longer than the rest of the test needs.
    auto looped = system().play(sound, 0, 100);
    ASSERT_NE(once, nullptr);
    ASSERT_NE(looped, nullptr);
    Completions onceDone, loopedDone;
    onceDone.listen(*once);
    loopedDone.listen(*looped);
    ASSERT_TRUE(pumpUntil([&] { return onceDone.count > 0; }));
    // Make sure the mixer is well past the end of one pass.
    auto twice = system().play(tone(120));
    ASSERT_NE(twice, nullptr);
    Completions twiceDone;
    twiceDone.listen(*twice);
    ASSERT_TRUE(pumpUntil([&] { return twiceDone.count > 0; }));
    // By now the mixer has played a 60 ms pass and then another 120 ms, so the looped channel has
    // gone past its sound's end more than once.
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_EQ(loopedDone.count, 0);
    EXPECT_GE(looped->position(), 0);
    // The position is counted within the current pass, so it stays inside the sound's length
    // however many passes have run.
    EXPECT_LE(looped->position(), sound->length());
}

TEST_F(SoundSystemTest, StoppedChannelNeverReportsCompletion) {
    auto sound = tone(100);
    auto stopped = system().play(sound);
    // The twin has the same length and starts later, so once its completion arrives the stopped
    // sound would have ended too. That makes the missing report meaningful and not just early.
    auto twin = system().play(sound);
    ASSERT_NE(stopped, nullptr);
    ASSERT_NE(twin, nullptr);
    Completions stoppedDone, twinDone;
    stoppedDone.listen(*stopped);
    twinDone.listen(*twin);

    stopped->stop();
    double where = stopped->position();
    EXPECT_FALSE(stopped->isPlaying());
    EXPECT_EQ(Mix_Playing(stopped->mixerChannel()), 0);
    ASSERT_TRUE(pumpUntil([&] { return twinDone.count > 0; }));
    EXPECT_EQ(stoppedDone.count, 0);
    // The position is frozen at the stop and does not run on while the twin plays.
    EXPECT_DOUBLE_EQ(stopped->position(), where);
    stopped->stop();  // a second stop is harmless
}

TEST_F(SoundSystemTest, StopAfterTheEndButBeforeDeliveryReportsNothing) {
    auto channel = system().play(tone(60));
    ASSERT_NE(channel, nullptr);
    Completions completions;
    completions.listen(*channel);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Mix_Playing(channel->mixerChannel()) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The end has been posted but not delivered. The stop below therefore has to make an already
    // queued report void, which is a different path from stopping a sound that is still playing.
    ASSERT_GT(MainQueue::instance().pending(), 0u);
    channel->stop();
    MainQueue::instance().drain();
    EXPECT_EQ(completions.count, 0);
}

TEST_F(SoundSystemTest, StaleHandleDoesNotTouchTheChannelsNextPlay) {
    auto sound = tone(2000);
    auto first = system().play(sound);
    ASSERT_NE(first, nullptr);
    // Stopping frees the mixer channel at once, so the next play gets the same number while the
    // old handle still remembers it.
    first->stop();
    auto second = system().play(sound, 0, 0, 0.5);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->mixerChannel(), first->mixerChannel());  // the mixer reuses the idle channel

    // If the old handle went by channel number alone, this would raise the second play from 64 to
    // 128 and the stop below would end it.
    first->setVolume(1);
    first->setPan(-1);
    first->stop();
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    EXPECT_EQ(Mix_Playing(second->mixerChannel()), 1);
    EXPECT_EQ(Mix_Volume(second->mixerChannel(), -1), 64);
}

TEST_F(SoundSystemTest, NoFreeChannelGivesNone) {
    // The number of mixer channels is set at open, so the system the fixture opened has to be
    // closed first.
    system().close();
    ASSERT_TRUE(system().open({.mixChannels = 2}));
    auto sound = tone(2000);
    auto a = system().play(sound);
    auto b = system().play(sound);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(system().play(sound), nullptr);
    a->stop();
    // A stop makes its channel available straight away, with no drain of the queue in between.
    EXPECT_NE(system().play(sound), nullptr);
}

TEST_F(SoundSystemTest, StartTimeSkipsIntoTheSound) {
    auto sound = tone(1000);
    auto channel = system().play(sound, 400);
    ASSERT_NE(channel, nullptr);
    // The mixer's thread may already have mixed a buffer or so of it by the time it is read
    // (a few, when this thread was held up on a loaded machine).
    const platform::SoundSystem::Options defaults;
    // Length of one device buffer in milliseconds, taken from the default options so that the
    // tolerance follows them if they change.
    const double buffer = 1000.0 * defaults.bufferFrames / defaults.frequency;
    EXPECT_GE(channel->position(), 400 - 0.1);
    EXPECT_LE(channel->position(), 400 + 3 * buffer + 0.1);
    // Shows that the position really advances from the start time and is not just the 400 given to
    // play.
    ASSERT_TRUE(pumpUntil([&] { return channel->position() > 400.5; }));
    EXPECT_LE(channel->position(), sound->length());

    // A start time at or past the end leaves nothing to play. For this 1000 ms sound the first
    // refused value is 1000 itself.
    EXPECT_EQ(system().play(sound, 1000), nullptr);
    EXPECT_EQ(system().play(sound, 5000), nullptr);
}

TEST_F(SoundSystemTest, MuteSilencesTheOutputAndOutlastsAReopen) {
    audiotest::OutputTap tap;
    auto channel = system().play(tone(3000));
    ASSERT_NE(channel, nullptr);
    long long left = 0, right = 0;
    system().setMuted(true);
    ASSERT_TRUE(tap.collect(4096, left, right));
    EXPECT_EQ(left + right, 0);
    // Muting works on the output as a whole and leaves the channel's own volume alone, so unmuting
    // needs no restoring of volumes.
    EXPECT_DOUBLE_EQ(channel->volume(), 1);

    system().setMuted(false);
    ASSERT_TRUE(tap.collect(4096, left, right));
    EXPECT_GT(left + right, 0);

    // The mute must survive on the singleton while the device is closed and be applied again at
    // the next open. The fixture's teardown unmutes so that it does not carry over into the next
    // test.
    system().setMuted(true);
    system().close();
    ASSERT_TRUE(system().open());
    EXPECT_TRUE(system().muted());
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
}

TEST_F(SoundSystemTest, ChannelsOfAClosedSystemAreStale) {
    auto channel = system().play(tone(2000));
    ASSERT_NE(channel, nullptr);
    Completions completions;
    completions.listen(*channel);
    system().close();
    EXPECT_FALSE(channel->isPlaying());
    // Neither call may reach the mixer, which is closed at this point.
    channel->setVolume(0.2);
    channel->stop();
    ASSERT_TRUE(system().open());
    auto next = system().play(tone(2000), 0, 0, 0.5);
    ASSERT_NE(next, nullptr);
    // The new play is at 64; a handle that came back to life with the reopened system could push
    // it to 128.
    channel->setVolume(1);
    EXPECT_EQ(Mix_Volume(next->mixerChannel(), -1), 64);
    MainQueue::instance().drain();
    EXPECT_EQ(completions.count, 0);
}

// Without a device every play gives none, and the failure is logged once.
TEST(SoundSystemWithoutDevice, PlaysGiveNoneAndTheFailureIsLoggedOnce) {
    SoundSystem& system = SoundSystem::getInstance();
    // An earlier test may have used the singleton, so start from a closed system.
    system.close();
    int warnings = 0;
    platform::PlatformLog::setSink([&](platform::PlatformLog::Level level, const std::string&) {
        if (level == platform::PlatformLog::Level::Warning) ++warnings;
    });
    // Override priority is needed because the fixtures may have set SDL_AUDIODRIVER in the
    // environment, which wins over a hint of normal priority.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no_such_driver", SDL_HINT_OVERRIDE);

    EXPECT_FALSE(system.open());
    EXPECT_FALSE(system.open());
    EXPECT_FALSE(system.available());
    EXPECT_EQ(warnings, 1);
    auto sound = Sound::fromBytes(testwav::tone(100));
    ASSERT_NE(sound, nullptr);
    // Without a mixer the bytes still give a sound object, but a silent one, so callers need no
    // special case for a machine without audio.
    EXPECT_TRUE(sound->silent());
    EXPECT_EQ(system.play(sound), nullptr);
    EXPECT_EQ(system.play(nullptr), nullptr);

    // The hint and the log sink are global. The hint would make later opens fail, and the sink
    // refers to a local counter of this test.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    platform::PlatformLog::setSink({});
}

// A device that cannot be opened leaves the driver up until close: shutting it down at once
// would wait out its device-watch thread, and the next open needs it anyway.
TEST(SoundSystemWithoutDevice, AFailedOpenKeepsTheDriverUntilClose) {
    SoundSystem& system = SoundSystem::getInstance();
    system.close();
    // Swallows the log output of the failures provoked here.
    platform::PlatformLog::setSink([](platform::PlatformLog::Level, const std::string&) {});
    ASSERT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
    EXPECT_FALSE(system.open({.outputChannels = 100}));  // no device takes a hundred channels
    EXPECT_FALSE(system.available());
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_AUDIO));
    // An open that works must be possible straight after one that failed, without a close in
    // between.
    EXPECT_TRUE(system.open());
    system.close();
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
    EXPECT_FALSE(system.open({.outputChannels = 100}));
    system.close();  // a system that never opened gives the driver back too
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
    platform::PlatformLog::setSink({});
}

}  // namespace
