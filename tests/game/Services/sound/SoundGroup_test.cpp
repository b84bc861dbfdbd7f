/*
 * Checks how a sound group spaces, queues, caps, mutes and fades its sounds. A play more than 100
 * ms after the last start is tried at once; otherwise it joins a short waiting list, which timer
 * steps empty one start at a time. The tests move the application clock by hand, from 1000 ms
 * after set-up, while fades advance through the engine's juggler. A sound's natural end comes from
 * its channel, so these three kinds of time can be tested apart.
 */
#include <gtest/gtest.h>

#include "SoundTestSupport.h"
#include "game/Services/utils/SoundGroup.h"

using namespace soundtest;
using tozzle::SoundEntry;
using tozzle::SoundGroup;

namespace {

class SoundGroupTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        provideSounds({"a", "b", "c", "d", "e", "f"});
    }
    static SoundEntry entry(const std::string& key, double volume = 1) { return SoundEntry(key, "g", 0, volume); }
};

TEST_F(SoundGroupTest, APlayMoreThan100msAfterTheLastStartStartsAtOnce) {
    SoundGroup g("g", 14);
    g.play(entry("a"));
    EXPECT_EQ(playing(g), Keys{"a"});
    platform::Clock::instance().advance(101);  // the pending start step has not run
    g.play(entry("b"));
    EXPECT_EQ(playing(g), (Keys{"a", "b"}));
    EXPECT_TRUE(g.waiting().empty());
}

TEST_F(SoundGroupTest, APlayExactly100msAfterTheLastStartWaitsForTheNextStartStep) {
    SoundGroup g("g", 14);
    g.play(entry("a"));
    platform::Clock::instance().advance(100);
    // The gap must exceed 100 ms: 1100 - 1000 is exactly 100, so b is queued, whereas the 101 in
    // the test above let it start at once.
    g.play(entry("b"));
    EXPECT_EQ(playing(g), Keys{"a"});
    EXPECT_EQ(waiting(g), Keys{"b"});
    platform::Timer::updateAll();  // the step the first start scheduled
    EXPECT_EQ(playing(g), (Keys{"a", "b"}));
}

TEST_F(SoundGroupTest, FourQuickPlaysDropTheOldestAndStartTheRestAt100msSteps) {
    SoundGroup g("g", 14);
    g.play(entry("a"));
    step(50);
    // All four arrive at 1050, only 50 ms after a started. The waiting list holds three, so e
    // pushes out b, the oldest.
    for (const char* k : {"b", "c", "d", "e"}) g.play(entry(k));
    EXPECT_EQ(waiting(g), (Keys{"c", "d", "e"}));

    struct Step { std::int64_t ms; Keys playing; };
    const Step steps[] = {
        {49, {"a"}},                     // 1099: not yet
        {1, {"a", "c"}},                 // 1100
        {99, {"a", "c"}},                // 1199
        {1, {"a", "c", "d"}},            // 1200
        {100, {"a", "c", "d", "e"}},     // 1300
        {100, {"a", "c", "d", "e"}},     // 1400: nothing left
    };
    for (const Step& s : steps) {
        step(s.ms);
        EXPECT_EQ(playing(g), s.playing) << platform::Clock::instance().getTimer();
    }
    EXPECT_TRUE(g.waiting().empty());
}

// Being full loses the entry taken and also ends the chain of steps, so d stays queued until
// another play arrives, here at 1700, 600 ms after b started.
TEST_F(SoundGroupTest, AStepThatFindsTheGroupFullDropsWhatItTookAndTheRestWaitForAPlay) {
    SoundGroup g("g", 2);
    g.play(entry("a"));
    step(50);
    g.play(entry("b"));
    g.play(entry("c"));
    step(50);  // 1100: b starts, the group is full
    EXPECT_EQ(playing(g), (Keys{"a", "b"}));
    step(50);
    g.play(entry("d"));
    EXPECT_EQ(waiting(g), (Keys{"c", "d"}));
    step(50);  // 1200: c is taken and dropped
    EXPECT_EQ(waiting(g), Keys{"d"});
    step(500);  // no further step was scheduled
    EXPECT_EQ(waiting(g), Keys{"d"});
    g.play(entry("e"));  // more than 100 ms after the last start: d is taken and dropped
    EXPECT_EQ(waiting(g), Keys{"e"});
    EXPECT_EQ(playing(g), (Keys{"a", "b"}));
}

TEST_F(SoundGroupTest, AClickWhileTheLastStillSoundsIsDroppedAndAFinishedSoundFreesItsPlace) {
    SoundGroup g("g", 1);
    g.play(entry("a"));
    step(200);
    g.play(entry("b"));
    EXPECT_EQ(playing(g), Keys{"a"});
    EXPECT_TRUE(g.waiting().empty());

    // The channel is held here because the group forgets a finished sound, and channelOf finds
    // only sounds it still lists.
    auto first = channelOf(g, "a");
    ASSERT_TRUE(tozzle::test::GameTestEnvironment::pumpUntil([&] { return !first->isPlaying(); }));
    EXPECT_TRUE(g.playing().empty());
    g.play(entry("c"));
    EXPECT_EQ(playing(g), Keys{"c"});
}

TEST_F(SoundGroupTest, ASoundThatIsNotLoadedIsSkippedAndTheNextWaitingOneStarts) {
    SoundGroup g("g", 14);
    g.play(entry("a"));
    step(50);
    g.play(entry("no_such_sound"));
    g.play(entry("b"));
    // One step at 1100 passes over the missing sound and starts b, so b does not wait until 1200.
    step(50);
    EXPECT_EQ(playing(g), (Keys{"a", "b"}));
    EXPECT_TRUE(g.waiting().empty());
}

TEST_F(SoundGroupTest, AMutedGroupStartsItsSoundsSilentlyAndTheyCountAgainstTheCap) {
    SoundGroup g("g", 1);
    g.setSoundOn(false);
    g.play(entry("a", 0.6));
    auto a = channelOf(g, "a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->volume(), 0);
    step(200);
    g.play(entry("b"));
    EXPECT_EQ(playing(g), Keys{"a"});

    // The muted sound kept running at volume 0, so switching on brings back the entry's own 0.6
    // without a restart.
    g.setSoundOn(true);
    EXPECT_DOUBLE_EQ(a->volume(), 0.6);
    EXPECT_TRUE(a->isPlaying());
    g.setSoundOn(false);
    EXPECT_EQ(a->volume(), 0);
}

TEST_F(SoundGroupTest, FadeDownOfAnEntryFadesOnlyItsSoundsOnTheSharedClock) {
    SoundGroup g("g", 14);
    g.play(entry("a", 0.8));
    step(101);
    g.play(entry("b"));
    // Fetched before the fade, since a fading sound leaves the playing list at once.
    auto a = channelOf(g, "a");
    auto b = channelOf(g, "b");

    SoundEntry fadeA = entry("a", 0.8);
    g.fadeDown(&fadeA);
    EXPECT_EQ(playing(g), Keys{"b"});
    engine.juggler().advanceTime(0.1);
    // The fade takes 0.2 s: halfway, 0.8 has dropped to 0.4.
    EXPECT_NEAR(a->volume(), 0.4, 1e-9);
    EXPECT_TRUE(a->isPlaying());
    g.setSoundOn(false);  // a switch no longer touches a fading sound
    g.setSoundOn(true);
    EXPECT_NEAR(a->volume(), 0.4, 1e-9);
    engine.juggler().advanceTime(0.1);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    EXPECT_DOUBLE_EQ(b->volume(), 1);
}

TEST_F(SoundGroupTest, FadeDownWithoutAnEntryFadesEverySoundAndFreesTheCapAtOnce) {
    SoundGroup g("g", 2);
    g.play(entry("a"));
    step(101);
    g.play(entry("b"));
    auto a = channelOf(g, "a");
    auto b = channelOf(g, "b");
    g.fadeDown();
    EXPECT_TRUE(g.playing().empty());
    // Clears the 100 ms gap since b started, so that c is tried at once; it does not move the
    // fades, which follow the juggler.
    step(101);
    g.play(entry("c"));
    EXPECT_EQ(playing(g), Keys{"c"});
    EXPECT_TRUE(a->isPlaying() && b->isPlaying());  // still fading
    engine.juggler().advanceTime(0.2);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
}

}  // namespace
