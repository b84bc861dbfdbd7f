/*
 * Drives a scrolling list on a headless stage with finger gestures, timed scrolls and direct
 * positions, then checks scroll position, events, touches and drawn rows. A touch starts as a
 * press on a row and turns into a drag once it has moved by the threshold; on release the content
 * stops or glides on, depending on the finger's speed. Rows differ in colour and count their
 * draws, so the tests can tell which row is at a pixel and which rows were drawn at all.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ControlsTestKit.h"
#include "platform/controls/Button.h"
#include "platform/controls/ScrollContainer.h"
#include "platform/controls/VerticalLayout.h"
#include "platform/display/Stage.h"

using namespace platform;
using namespace platform::test;

namespace {

// Gestures are written in terms of the container's own threshold, so they begin a drag, or just
// miss it, exactly at its edge.
constexpr double T = ScrollContainer::kDragThreshold;

// Gives each of the ten rows its own grey, from 0x101010 for row 0 to 0xa0a0a0 for row 9, so a
// pixel identifies its row.
std::uint32_t rowColor(int i) { return 0x101010u * static_cast<std::uint32_t>(i + 1); }

// A 100 x 100 list at (50, 50) of a 300 x 300 stage, holding ten 100 x 30 rows stacked from
// the top: 300 units of content, so it scrolls up to 200.
struct ScrollContainerTest : ::testing::Test {
    // Declared first because the finger refers to it and button textures need its render backend.
    HeadlessHarness harness{300, 300};
    Finger finger{harness};
    ScrollContainerPtr list = std::make_shared<ScrollContainer>();
    std::shared_ptr<VerticalLayout> layout = std::make_shared<VerticalLayout>();
    std::vector<std::shared_ptr<Row>> rows;
    int scrolls = 0, completes = 0;

    void SetUp() override {
        list->setPosition(50, 50);
        list->setSize(100, 100);
        list->setLayout(layout);
        for (int i = 0; i < 10; ++i) {
            rows.push_back(std::make_shared<Row>(i, 100, 30, rowColor(i)));
            list->content().addChild(rows.back());
        }
        list->addEventListener(ScrollContainer::SCROLL, [this](Event&) { ++scrolls; });
        list->addEventListener(ScrollContainer::SCROLL_COMPLETE, [this](Event&) { ++completes; });
        harness.stage().addChild(list);
        // Lays the rows out and draws them once, so draw counts are already set when a test body
        // starts.
        harness.step();
    }

    // Drags the finger from (x, y) by dy: first by exactly the threshold, where the drag
    // starts, then the rest in five steps; holds still, then lifts.
    void dragY(double x, double y, double dy) {
        const double sign = dy < 0 ? -1 : 1;
        finger.down(x, y);
        finger.moveTo(x, y + sign * T);
        // The steps share out what is left after the threshold, so the last one lands on y + dy,
        // where the finger then lifts.
        for (int i = 1; i <= 5; ++i) finger.moveTo(x, y + sign * T + (dy - sign * T) * i / 5);
        // Without the pause the release would carry speed and throw the content on, and the final
        // position would no longer be exact.
        finger.hold();
        finger.up(x, y + dy);
    }
    // Indices of the rows drawn since the last resetDraws, in list order.
    std::vector<int> drawnRows() {
        std::vector<int> drawn;
        for (auto& r : rows)
            if (r->draws > 0) drawn.push_back(r->index);
        return drawn;
    }
    void resetDraws() {
        for (auto& r : rows) r->draws = 0;
    }
};

TEST_F(ScrollContainerTest, DragMovesTheContentWithTheFingerAndClampsAtTheEdges) {
    EXPECT_DOUBLE_EQ(list->maxVerticalScrollPosition(), 200);
    EXPECT_DOUBLE_EQ(list->maxHorizontalScrollPosition(), 0);
    struct Case {
        double dy, scrollAfter;
    };
    // The threshold of 10 is used up before the content moves, and each case starts where the last
    // one ended: 60 up scrolls to 50, 1000 up stops at the limit of 200, 100 down goes back by 90
    // to 110, and 1000 down stops at 0.
    const std::vector<Case> cases = {{-60, 50}, {-1000, 200}, {100, 110}, {1000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dy);
        dragY(100, 100, c.dy);
        EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), c.scrollAfter);
        EXPECT_DOUBLE_EQ(list->horizontalScrollPosition(), 0);
        EXPECT_FALSE(list->isScrolling());
    }
    EXPECT_GT(scrolls, 4);

    dragY(100, 100, -60);
    // The view's top edge (stage y 50) now shows content y 50: row 1.
    EXPECT_EQ(harness.pixel(100, 51), opaque(rowColor(1)));
}

TEST_F(ScrollContainerTest, TouchUnderTheThresholdIsATapOnTheRow) {
    finger.down(100, 125);  // row 2
    // One unit short of the threshold, the longest move that still counts as a tap.
    finger.moveTo(100, 125 - (T - 1));
    finger.up(100, 125 - (T - 1));
    EXPECT_EQ(rows[2]->phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 0);
    EXPECT_EQ(scrolls, 0);

    // A drag still reaches the row it began on, which tells it from a tap by the distance.
    rows[2]->phases.clear();
    dragY(100, 125, -60);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 50);
    EXPECT_EQ(rows[2]->phases.front(), TouchPhase::Began);
    EXPECT_EQ(rows[2]->phases.back(), TouchPhase::Ended);
}

TEST_F(ScrollContainerTest, ButtonInTheListIsTappedButLetsGoOfADrag) {
    // Clears the fixture's rows so that the buttons take their places from the top of the list.
    list->content().removeChildren(0, -1, true);
    std::vector<ButtonPtr> buttons;
    for (int i = 0; i < 10; ++i) {
        buttons.push_back(std::make_shared<Button>(solidTexture(100, 30, rowColor(i))));
        list->content().addChild(buttons.back());
    }
    int triggered = 0;
    buttons[1]->addEventListener(Event::TRIGGERED, [&](Event&) { ++triggered; });
    harness.step();

    harness.tap(100, 95);  // button 1
    EXPECT_EQ(triggered, 1);

    finger.down(100, 95);
    EXPECT_TRUE(buttons[1]->isDown());
    // Reaching the threshold turns the press into a drag, and the list makes the button let go.
    finger.moveTo(100, 95 - T);
    finger.moveTo(100, 60);
    EXPECT_TRUE(list->isDragging());
    EXPECT_FALSE(buttons[1]->isDown());
    // The list has scrolled by 25, so button 1 now covers stage y 55 to 85 and the release at 60
    // is over it. Position alone would trigger it; the drag has to prevent that.
    finger.up(100, 60);  // the button moved with the finger: still under it
    EXPECT_EQ(triggered, 1);
    EXPECT_GT(list->verticalScrollPosition(), 0);
}

TEST_F(ScrollContainerTest, ReleaseThrowsTheContentWhichSlowsDownAndStops) {
    struct Case {
        double stepPerFrame;
        bool reachesEnd;
    };
    // Steps of 5 and 20 per frame of 1/60 s are 300 and 1200 units a second; the slower throw dies
    // out on the way, the faster one runs into the end at 200.
    for (const auto& c : std::vector<Case>{{5, false}, {20, true}}) {
        SCOPED_TRACE(c.stepPerFrame);
        list->setVerticalScrollPosition(0);
        completes = 0;
        finger.down(100, 140);
        finger.moveTo(100, 140 - T);
        for (int i = 1; i <= 3; ++i) finger.moveTo(100, 140 - T - c.stepPerFrame * i);
        // Lifts without holding still, so the speed of the last moves carries over into the throw.
        finger.up(100, 140 - T - c.stepPerFrame * 3);
        const double atRelease = list->verticalScrollPosition();
        EXPECT_TRUE(list->isScrolling());

        double previous = atRelease;
        // The cap of 300 frames, five seconds, keeps the test from hanging if the content does not
        // come to rest.
        for (int frame = 0; frame < 300 && list->isScrolling(); ++frame) {
            harness.step();
            // A throw may slow down but must not turn back, not even at the end of the content.
            EXPECT_GE(list->verticalScrollPosition(), previous);
            previous = list->verticalScrollPosition();
        }
        EXPECT_FALSE(list->isScrolling());
        EXPECT_EQ(completes, 1);
        EXPECT_GT(list->verticalScrollPosition(), atRelease + 20);
        if (c.reachesEnd)
            EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 200);
        else
            EXPECT_LT(list->verticalScrollPosition(), 200);
    }
}

TEST_F(ScrollContainerTest, TimedScrollReachesItsTargetAfterItsTime) {
    struct Case {
        double target, reached;
    };
    // The cases follow on from each other: from 0 to 150, from there to 999, which is cut to 200,
    // and back to -5, which is cut to 0.
    for (const auto& c : std::vector<Case>{{150, 150}, {999, 200}, {-5, 0}}) {
        SCOPED_TRACE(c.target);
        completes = 0;
        const double from = list->verticalScrollPosition();
        list->scrollToPosition(0, c.target, 0.5);
        // One frame of a quarter second, half the scroll's time: the content must have left its
        // start but not yet arrived.
        harness.step(1, 0.25);
        EXPECT_GT(std::abs(list->verticalScrollPosition() - from), 0);
        EXPECT_GT(std::abs(list->verticalScrollPosition() - c.reached), 0);
        EXPECT_EQ(completes, 0);
        harness.step(1, 0.25);
        EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), c.reached);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(list->isScrolling());
    }
}

TEST_F(ScrollContainerTest, TouchStopsATimedScroll) {
    list->scrollToPosition(0, 200, 1);
    harness.step(1, 0.25);
    finger.down(100, 100);
    const double held = list->verticalScrollPosition();
    // A full second is more than the 0.75 s the scroll had left, so it would have reached 200 had
    // the touch not ended it.
    harness.step(1, 1);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), held);
    // An interrupted scroll does not count as completed.
    EXPECT_EQ(completes, 0);
}

TEST_F(ScrollContainerTest, AScrollListenerMayDropTheListDuringATimedScroll) {
    // Owned without make_shared, so that its memory goes with its last owner.
    std::shared_ptr<ScrollContainer> popupList(new ScrollContainer());
    popupList->setSize(100, 100);
    // One row of 300 units in a view of 100, which gives the scroll range of 200 used below.
    popupList->content().addChild(std::make_shared<Row>(0, 100, 300, rowColor(0)));
    harness.stage().addChild(popupList);
    int completions = 0;
    popupList->addEventListener(ScrollContainer::SCROLL_COMPLETE, [&](Event&) { ++completions; });
    popupList->addEventListener(ScrollContainer::SCROLL, [&](Event&) {
        // Waits for the step that reaches the target, where the completion event would come next.
        if (popupList->verticalScrollPosition() < 200) return;
        popupList->removeFromParent();
        // With the stage's hold already gone, this drops the last owner the test knows of while
        // the list is still dispatching the event. The list must survive until its own code
        // returns, and must then send no completion.
        popupList.reset();
    });
    popupList->scrollToPosition(0, 200, 0.5);
    harness.step(2, 0.25);
    EXPECT_EQ(popupList, nullptr);
    EXPECT_EQ(completions, 0);
}

TEST_F(ScrollContainerTest, VirtualLayoutDrawsOnlyTheRowsInViewAndTheirNeighbours) {
    EXPECT_EQ(drawnRows(), (std::vector<int>{0, 1, 2, 3, 4}));  // rows 0..3 show in 0..100

    resetDraws();
    list->setVerticalScrollPosition(95);
    harness.step();
    EXPECT_EQ(drawnRows(), (std::vector<int>{2, 3, 4, 5, 6, 7}));  // rows 3..6 show in 95..195
    // The view's top line shows content y 95, inside row 3 (90 to 120), and its last line shows
    // 194, inside row 6 (180 to 210).
    EXPECT_EQ(harness.pixel(100, 50), opaque(rowColor(3)));
    EXPECT_EQ(harness.pixel(100, 149), opaque(rowColor(6)));
    EXPECT_EQ(harness.pixel(100, 151), opaque(0x000000));  // clipped below the view

    resetDraws();
    // Switching the virtual layout off takes effect at the next frame without any scrolling.
    layout->setUseVirtualLayout(false);
    harness.step();
    EXPECT_EQ(drawnRows().size(), 10u);
}

TEST_F(ScrollContainerTest, RemovingRowsRelaysTheListAndKeepsTheScrollInRange) {
    list->setVerticalScrollPosition(200);
    list->content().removeChild(rows[0].get(), true);
    list->content().removeChild(rows[1].get(), true);
    // Lays the list out at once, without waiting for a frame. Eight rows make 240 units, so the
    // limit falls to 140 and the old position of 200 has to come down with it.
    list->validate();
    EXPECT_DOUBLE_EQ(rows[2]->y(), 0);
    EXPECT_DOUBLE_EQ(list->maxVerticalScrollPosition(), 140);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 140);
}

TEST_F(ScrollContainerTest, ChildrenOfTheContainerItselfStandStill) {
    auto notice = std::make_shared<Quad>(20, 20, 0xff00ff);
    notice->setPosition(40, 40);
    // Added to the container and not to its content, so it is neither laid out as a row nor
    // scrolled. It covers stage 90 to 110 both ways, around the pixel read below.
    list->addChild(notice);
    list->setVerticalScrollPosition(120);
    harness.step();
    EXPECT_EQ(harness.pixel(100, 100), opaque(0xff00ff));
    EXPECT_DOUBLE_EQ(notice->y(), 40);
}

}  // namespace
