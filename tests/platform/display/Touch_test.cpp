/*
 * Feeds raw touches to a TouchProcessor over a stage with two boxes and checks which box hears
 * which phases. input() queues one touch and advances the processor at once, so each call is a
 * frame of its own. The listeners set up by record() append what each box hears to its own list. A
 * pressed touch stays with the box it began on until it ends, wherever the finger goes, and many
 * expected lists follow from that.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Box.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/TouchProcessor.h"

using namespace platform;
using platform::test::Box;

namespace {

struct TouchTest : ::testing::Test {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(400, 300);
    // Must stay below stage: members are initialised in the order they are declared, and this one
    // needs the stage to exist.
    TouchProcessor touches{*stage};
    std::shared_ptr<Box> left = std::make_shared<Box>(100, 100);
    std::shared_ptr<Box> right = std::make_shared<Box>(100, 100);
    std::vector<TouchPhase> leftPhases, rightPhases;

    void SetUp() override {
        // Puts the right box clear of the left one, so x = 50 hits the left and x = 250 the right.
        right->setX(200);
        stage->addChild(left);
        stage->addChild(right);
        record(*left, leftPhases);
        record(*right, rightPhases);
    }
    void record(DisplayObject& target, std::vector<TouchPhase>& out) {
        target.addEventListener(TouchEvent::TOUCH, [&target, &out](Event& e) {
            // One event can carry several touches. Asking for those of this target alone keeps the
            // other box's touches out of the list, and an event with none for it adds nothing.
            for (auto* t : static_cast<TouchEvent&>(e).getTouches(&target)) out.push_back(t->phase);
        });
    }
    void input(int id, TouchPhase phase, double x, double y) {
        touches.enqueue(id, phase, x, y);
        touches.advanceTime(0.016);
    }
};

TEST_F(TouchTest, TouchThatLeavesItsTargetStillReachesIt) {
    input(0, TouchPhase::Began, 50, 50);
    input(0, TouchPhase::Moved, 250, 50);  // over the right box now
    input(0, TouchPhase::Ended, 250, 50);
    EXPECT_EQ(leftPhases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
    EXPECT_TRUE(rightPhases.empty());
    EXPECT_EQ(touches.numCurrentTouches(), 0);
}

TEST_F(TouchTest, LocationIsInTheAskedSpace) {
    Point local;
    right->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        if (auto* t = static_cast<TouchEvent&>(e).getTouch(right.get(), TouchPhase::Began)) local = t->getLocation(right.get());
    });
    input(3, TouchPhase::Began, 230, 40);
    // The right box starts at (200, 0), so stage point (230, 40) is (30, 40) inside it.
    EXPECT_DOUBLE_EQ(local.x, 30);
    EXPECT_DOUBLE_EQ(local.y, 40);
}

TEST_F(TouchTest, TwoFingersAtOnceTheIdleOneIsStationary) {
    input(1, TouchPhase::Began, 50, 50);
    input(2, TouchPhase::Began, 250, 50);
    input(2, TouchPhase::Moved, 260, 60);
    input(1, TouchPhase::Ended, 50, 50);
    input(2, TouchPhase::Ended, 260, 60);
    // Finger 1 is still down while finger 2 begins and moves, so the left box hears Stationary
    // twice. After finger 1 ends, the last input adds nothing here.
    EXPECT_EQ(leftPhases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Stationary,
                                                   TouchPhase::Ended}));
    EXPECT_EQ(rightPhases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary,
                                                    TouchPhase::Ended}));
}

TEST_F(TouchTest, HoverMovesBetweenTargetsAndTheOldOneLearnsIt) {
    int leftWithoutHover = 0;
    left->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        if (!static_cast<TouchEvent&>(e).getTouch(left.get(), TouchPhase::Hover)) ++leftWithoutHover;
    });
    input(0, TouchPhase::Hover, 50, 50);
    input(0, TouchPhase::Hover, 250, 50);
    EXPECT_EQ(leftPhases, (std::vector<TouchPhase>{TouchPhase::Hover}));
    EXPECT_EQ(rightPhases, (std::vector<TouchPhase>{TouchPhase::Hover}));
    // The second input still sends the left box an event, only without a Hover touch for it. Its
    // phase list can't show that, hence the separate counter.
    EXPECT_EQ(leftWithoutHover, 1);
}

TEST_F(TouchTest, MovesAndEndsWithoutABeginningAreIgnored) {
    input(5, TouchPhase::Moved, 50, 50);
    input(5, TouchPhase::Ended, 50, 50);
    EXPECT_TRUE(leftPhases.empty());
}

TEST_F(TouchTest, TargetDisposedMidTouchIsNotTouched) {
    input(0, TouchPhase::Began, 50, 50);
    left->removeFromParent(true);
    // Gives up the fixture's own share too, so the test no longer keeps the box alive while its
    // touch goes on.
    left.reset();
    input(0, TouchPhase::Moved, 60, 50);
    input(0, TouchPhase::Ended, 60, 50);
    EXPECT_EQ(leftPhases, (std::vector<TouchPhase>{TouchPhase::Began}));
    EXPECT_EQ(touches.numCurrentTouches(), 0);
}

TEST_F(TouchTest, QuickSecondTapCountsTwo) {
    int lastTapCount = 0;
    left->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        if (auto* t = static_cast<TouchEvent&>(e).getTouch(left.get(), TouchPhase::Began)) lastTapCount = t->tapCount;
    });
    input(0, TouchPhase::Began, 50, 50);
    input(0, TouchPhase::Ended, 50, 50);
    // Two units away and two steps of 0.016 s after the first Began, which still counts as the
    // same double tap.
    input(0, TouchPhase::Began, 52, 50);
    EXPECT_EQ(lastTapCount, 2);
}

TEST_F(TouchTest, FingerThatBeginsAgainEndsAtItsOldTargetFirst) {
    input(1, TouchPhase::Began, 50, 50);
    // Same id with no Ended in between: the old touch is closed at the left box before the new one
    // opens at the right.
    input(1, TouchPhase::Began, 250, 50);
    EXPECT_EQ(leftPhases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
    EXPECT_EQ(rightPhases, (std::vector<TouchPhase>{TouchPhase::Began}));
}

TEST_F(TouchTest, CancelEndsEveryTouchDown) {
    input(1, TouchPhase::Began, 50, 50);
    // No advanceTime() follows, so the Ended phase has to be delivered within this call.
    touches.cancelTouches();
    EXPECT_EQ(leftPhases.back(), TouchPhase::Ended);
    EXPECT_EQ(touches.numCurrentTouches(), 0);
}

}  // namespace
