/*
 * Sends touches to a button on a headless stage and checks the triggered events, the pressed state
 * and the pixels drawn. Finger and harness steps run a frame for an input, so state and picture
 * can be read right after a gesture. The fixture's button has distinct up and down colours, which
 * lets one pixel tell which picture is showing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ControlsTestKit.h"
#include "platform/controls/Button.h"
#include "platform/display/Stage.h"

using namespace platform;
using namespace platform::test;

namespace {

constexpr std::uint32_t kUp = 0x3040c0, kDown = 0xc04030;

// A 100 x 40 button at (50, 50) on a black 200 x 200 stage.
struct ButtonTest : ::testing::Test {
    // Must stay the first member: the textures below need its render backend, and the finger keeps
    // a reference to it.
    HeadlessHarness harness{200, 200};
    Finger finger{harness};
    ButtonPtr button = std::make_shared<Button>(solidTexture(100, 40, kUp), "", solidTexture(100, 40, kDown));
    int triggered = 0;

    void SetUp() override {
        button->setPosition(50, 50);
        harness.stage().addChild(button);
        button->addEventListener(Event::TRIGGERED, [this](Event&) { ++triggered; });
        harness.step();
    }
};

// A gesture as a list of inputs and the number of triggers it should cause.
struct TouchPath {
    const char* name;
    std::vector<std::pair<TouchPhase, Point>> inputs;
    int triggers;
};

TEST_F(ButtonTest, TriggersOnlyWhenTheTouchEndsOverIt) {
    // The button covers x 50 to 150 and y 50 to 90, so the first point is its centre and the
    // second lies clear of it.
    const Point in{100, 70}, out{180, 180};
    const std::vector<TouchPath> paths = {
        {"pressed and released over it", {{TouchPhase::Began, in}, {TouchPhase::Ended, {140, 60}}}, 1},
        {"released outside", {{TouchPhase::Began, in}, {TouchPhase::Moved, out}, {TouchPhase::Ended, out}}, 0},
        {"left and came back",
         {{TouchPhase::Began, in}, {TouchPhase::Moved, out}, {TouchPhase::Moved, in}, {TouchPhase::Ended, in}},
         1},
        {"began beside it", {{TouchPhase::Began, out}, {TouchPhase::Moved, in}, {TouchPhase::Ended, in}}, 0},
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.name);
        // The paths share one button, so the count starts over for each of them.
        triggered = 0;
        for (auto [phase, p] : path.inputs) finger.input(phase, p.x, p.y);
        EXPECT_EQ(triggered, path.triggers);
        EXPECT_FALSE(button->isDown());
    }
}

TEST_F(ButtonTest, PressFollowsTheFingerWithDownPictureAndScale) {
    button->setScaleWhenDown(1.2);
    // At scale 1.2 about its centre the button reaches 10 units left of its edge.
    const int beside = 45, centreX = 100, centreY = 70;
    finger.down(100, 70);
    EXPECT_TRUE(button->isDown());
    EXPECT_EQ(harness.pixel(centreX, centreY), opaque(kDown));
    EXPECT_EQ(harness.pixel(beside, centreY), opaque(kDown));

    // Sliding off undoes both the picture and the scale: x 45 is black again although the finger
    // is still down.
    finger.moveTo(180, 180);
    EXPECT_FALSE(button->isDown());
    EXPECT_EQ(harness.pixel(centreX, centreY), opaque(kUp));
    EXPECT_EQ(harness.pixel(beside, centreY), opaque(0x000000));

    finger.moveTo(60, 60);
    EXPECT_TRUE(button->isDown());
    EXPECT_EQ(harness.pixel(centreX, centreY), opaque(kDown));
    finger.up(60, 60);
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(harness.pixel(beside, centreY), opaque(0x000000));
}

TEST_F(ButtonTest, WithoutDownPictureTheUpPictureStaysWhilePressed) {
    auto plain = std::make_shared<Button>(solidTexture(20, 20, kUp));
    // It sits at the stage's origin and covers 0 to 20, clear of the fixture's button at 50.
    harness.stage().addChild(plain);
    finger.down(10, 10);
    EXPECT_TRUE(plain->isDown());
    EXPECT_EQ(harness.pixel(10, 10), opaque(kUp));
}

TEST_F(ButtonTest, DisabledButtonIsFadedAndIgnoresTouches) {
    bool stageTouched = false;
    harness.stage().addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        // Touches on children bubble up to the stage as well, so the target is compared to catch
        // just those that fell through to the stage itself.
        if (e.target() == &harness.stage()) stageTouched = true;
    });
    button->setEnabled(false);
    harness.tap(100, 70);
    EXPECT_EQ(triggered, 0);
    EXPECT_FALSE(button->isDown());
    EXPECT_FALSE(stageTouched);  // the button still takes the touch
    std::uint32_t p = harness.pixel(100, 70);
    // Pixels are 0xRRGGBBAA, so a shift by 8 brings blue to the bottom. Blue 0xc0 is 192, and half
    // of it over black is 96, give or take 2 for rounding.
    EXPECT_NEAR(static_cast<int>(p >> 8 & 0xff), (kUp & 0xff) / 2, 2);  // blue at half over black

    button->setEnabled(true);
    harness.tap(100, 70);
    EXPECT_EQ(triggered, 1);
}

TEST_F(ButtonTest, DisablingWhilePressedLetsGoWithoutTriggering) {
    finger.down(100, 70);
    button->setEnabled(false);
    // The press ends with the disabling itself, before any further touch arrives.
    EXPECT_FALSE(button->isDown());
    // The release is over the button and would have triggered it had it stayed enabled.
    finger.up(100, 70);
    EXPECT_EQ(triggered, 0);
}

}  // namespace
