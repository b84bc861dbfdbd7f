// Frame animation: frame stepping by time, COMPLETE at the end or at each wrap, and a
// listener that disposes the clip while it is being advanced.
#include "RenderFixture.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

namespace platform::test {
namespace {

class MovieClipTest : public RenderTest {
protected:
    void SetUp() override {
        // The base is set up before any texture is made, because a texture belongs to the backend
        // that is current at its creation.
        RenderTest::SetUp();
        // Four different colours, so one drawn pixel tells which frame is showing.
        for (Rgba c : {kRed, kGreen, kBlue, kWhite}) frames.push_back(Texture::fromBitmap(solidBitmap(4, 4, c)));
    }
    std::vector<TexturePtr> frames;  // 4 frames; at 10 fps the clip lasts 0.4 s
};

TEST_F(MovieClipTest, StepsFramesByTimeAndShowsThem) {
    auto clip = std::make_shared<MovieClip>(frames, 10);
    EXPECT_EQ(clip->numFrames(), 4);
    EXPECT_DOUBLE_EQ(clip->totalTime(), 0.4);
    struct Step {
        double seconds;
        int frame;
        Rgba shown;
    };
    // Each step adds to the time before it: 0.05, 0.1, 0.2 and 0.35 s. With 0.1 s a frame these
    // fall in frames 0, 1, 2 and 3. A time exactly on a boundary, such as 0.1, already belongs to
    // the next frame.
    const Step steps[] = {{0.05, 0, kRed}, {0.05, 1, kGreen}, {0.1, 2, kBlue}, {0.15, 3, kWhite}};
    for (const Step& s : steps) {
        clip->advanceTime(s.seconds);
        EXPECT_EQ(clip->currentFrame(), s.frame);
        EXPECT_EQ(clip->texture(), frames[s.frame]);
        draw(*clip);
        EXPECT_TRUE(near(at(1, 1), s.shown)) << "frame " << s.frame;
    }
}

TEST_F(MovieClipTest, ClipThatDoesNotLoopCompletesOnceOnItsLastFrame) {
    auto clip = std::make_shared<MovieClip>(frames, 10);
    clip->setLoop(false);
    int completes = 0;
    clip->addEventListener(Event::COMPLETE, [&](Event&) { ++completes; });
    clip->advanceTime(0.39);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(clip->isComplete());
    // 0.39 + 0.02 = 0.41 s passes the 0.4 s end. Without looping the clip stays on frame 3, and
    // later time sends no second COMPLETE.
    clip->advanceTime(0.02);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(clip->isComplete());
    EXPECT_EQ(clip->currentFrame(), 3);
    clip->advanceTime(1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(clip->currentFrame(), 3);
    // stop rewinds; playing again runs to the end again
    clip->stop();
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(clip->currentFrame(), 0);
    // Stop also halts the clip, so this second has no effect until play is called.
    clip->advanceTime(1);
    EXPECT_EQ(completes, 1);
    clip->play();
    clip->advanceTime(1);
    EXPECT_EQ(completes, 2);
}

TEST_F(MovieClipTest, LoopingClipCompletesAtEveryWrap) {
    auto clip = std::make_shared<MovieClip>(frames, 10);
    int completes = 0;
    clip->addEventListener(Event::COMPLETE, [&](Event&) { ++completes; });
    // One lap of 0.4 s and 0.05 s of the next, so the clip is back on frame 0.
    clip->advanceTime(0.45);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(clip->currentFrame(), 0);
    // A single advance can cross several ends, and COMPLETE is sent for each: 1.25 s in all holds
    // three full laps, two of them finished here.
    clip->advanceTime(0.8);  // two more wraps, ending at 0.05 s into the third round
    EXPECT_EQ(completes, 3);
    EXPECT_EQ(clip->currentFrame(), 0);
    clip->advanceTime(0.1);
    EXPECT_EQ(clip->currentFrame(), 1);
}

TEST_F(MovieClipTest, PauseHoldsTheFrameAndSetCurrentFrameJumps) {
    auto clip = std::make_shared<MovieClip>(frames, 10);
    clip->advanceTime(0.15);
    clip->pause();
    clip->advanceTime(1);
    EXPECT_EQ(clip->currentFrame(), 1);
    clip->setCurrentFrame(3);
    EXPECT_EQ(clip->texture(), frames[3]);
    // An index past the end leaves the clip on its last frame.
    clip->setCurrentFrame(9);
    EXPECT_EQ(clip->currentFrame(), 3);
    clip->setFps(20);  // stays on its frame, now 0.05 s each
    clip->play();
    // The jump put the clip at the start of frame 3, and changing the rate kept it there. One
    // frame now lasts 0.05 s, so this step reaches the end of the lap and wraps to frame 0.
    clip->advanceTime(0.05);
    EXPECT_EQ(clip->currentFrame(), 0);
}

TEST_F(MovieClipTest, DrivenByAJugglerAndDisposedByItsCompleteListener) {
    auto juggler = std::make_shared<Juggler>();
    auto parent = std::make_shared<Sprite>();
    auto clip = std::make_shared<MovieClip>(frames, 60);
    clip->setLoop(false);
    parent->addChild(clip);
    juggler->add(clip);
    int completes = 0;
    // The clip owns its listener, so a strong pointer captured there would form a cycle and keep
    // the clip alive. The listener locks the weak one only while it takes the clip from both
    // owners.
    std::weak_ptr<MovieClip> watch = clip;
    clip->addEventListener(Event::COMPLETE, [&](Event&) {
        ++completes;
        if (auto c = watch.lock()) {
            juggler->remove(c);
            c->removeFromParent(true);
        }
    });
    clip.reset();  // the parent and the juggler hold it
    for (int i = 0; i < 3; ++i) juggler->advanceTime(1.0 / 60);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(parent->numChildren(), 1);
    // At 60 fps the four frames last 4/60 s, so this fourth tick is the one that completes. The
    // listener then changes the juggler's contents in the middle of its own advance.
    juggler->advanceTime(1.0 / 60);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(parent->numChildren(), 0);
    EXPECT_TRUE(watch.expired());
    // Another tick shows that the juggler no longer drives the removed clip.
    juggler->advanceTime(1.0 / 60);
    EXPECT_EQ(completes, 1);
}

TEST_F(MovieClipTest, RejectsAClipWithoutFrames) {
    EXPECT_THROW(MovieClip({}, 10), std::invalid_argument);
    // One null among valid frames is enough for rejection.
    EXPECT_THROW(MovieClip({frames[0], nullptr}, 10), std::invalid_argument);
    EXPECT_THROW(MovieClip(frames, 0), std::invalid_argument);
}

TEST_F(MovieClipTest, IsQuietUntilItsNextCompleteAndForEverWhenNoneCanCome) {
    auto clip = std::make_shared<MovieClip>(frames, 10);
    // quietTime is the time left until the next COMPLETE: 0.4 s at the start, 0.4 - 0.15 = 0.25 s
    // next, and 0.35 s once 0.45 s have put the clip 0.05 s into its second lap.
    EXPECT_NEAR(clip->quietTime(), 0.4, 1e-12);
    clip->advanceTime(0.15);  // frame changes send nothing
    EXPECT_NEAR(clip->quietTime(), 0.25, 1e-12);
    clip->advanceTime(0.3);   // a looping clip wraps, so its next COMPLETE is a lap away
    EXPECT_NEAR(clip->quietTime(), 0.35, 1e-9);
    clip->pause();
    EXPECT_EQ(clip->quietTime(), IAnimatable::kForever);
    clip->play();
    clip->setLoop(false);
    clip->advanceTime(1);
    EXPECT_TRUE(clip->isComplete());
    EXPECT_EQ(clip->quietTime(), IAnimatable::kForever);
}

}  // namespace
}  // namespace platform::test
