/*
 * Drives the keyboard aid that moves, turns, scales and resizes a display object and writes its
 * geometry to the console. The fixture puts a quad on the stage and passes key codes to
 * AlignHelper::keyDown, and the tests then read the quad and the captured console lines. A target
 * comes either from the constructor or from the last touch, and the two modes end differently: an
 * aid with a fixed target stops listening once that target is gone, while the touch mode keeps
 * listening.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "UtilsTestKit.h"
#include "game/Common/Utils/AlignHelper.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"

using namespace utilstest;
using platform::TouchPhase;
using tozzle::AlignHelper;

namespace {

// Rotation is kept in radians, so a one degree step is this much.
constexpr double kDegree = std::numbers::pi / 180;

class AlignHelperTest : public UtilsTest {
protected:
    // A 30 x 40 quad at (10, 20) on the stage.
    std::shared_ptr<platform::Quad> addQuad() {
        auto q = std::make_shared<platform::Quad>(30, 40);
        q->setPosition(10, 20);
        stage().addChild(q);
        return q;
    }
    // The console is emptied first, so the lines found afterwards come from this key press alone.
    void key(int code, bool shift = false, bool ctrl = false) {
        console.clear();
        AlignHelper::keyDown(stage(), code, shift, ctrl);
    }
    // Asks the stage itself, so one aid left behind by any earlier step is enough to make this
    // true.
    bool listening() const { return harness->stage().hasEventListener(AlignHelper::KEY_DOWN); }
};

TEST_F(AlignHelperTest, EachKeyActsOnTheTargetByTheStep) {
    struct Case {
        int code;
        bool shift;
        std::function<bool(const platform::Quad&)> check;
        const char* what;
    };
    // A step is 1 pixel, 1 degree or 0.01 of scale, and Shift makes it ten times as large.
    // Shift+End takes the height from 40 to 40 - 10 = 30, and Shift+Page Down the width from 30 to
    // 20. Sizes and angles are compared with a tolerance, positions and scales exactly.
    const std::vector<Case> cases = {
        {AlignHelper::KEY_D, false, [](auto& q) { return q.x() == 11 && q.y() == 20; }, "D: right 1"},
        {AlignHelper::KEY_D, true, [](auto& q) { return q.x() == 20; }, "Shift+D: right 10"},
        {AlignHelper::KEY_A, false, [](auto& q) { return q.x() == 9; }, "A: left"},
        {AlignHelper::KEY_W, false, [](auto& q) { return q.y() == 19 && q.x() == 10; }, "W: up"},
        {AlignHelper::KEY_S, true, [](auto& q) { return q.y() == 30; }, "Shift+S: down 10"},
        {AlignHelper::KEY_U, false, [](auto& q) { return q.scaleX() == 1.01 && q.scaleY() == 1.01; }, "U: larger"},
        {AlignHelper::KEY_Y, true, [](auto& q) { return q.scaleX() == 0.9 && q.scaleY() == 0.9; }, "Shift+Y: smaller"},
        {AlignHelper::KEY_T, false, [](auto& q) { return std::abs(q.rotation() - kDegree) < 1e-12; }, "T: turn"},
        {AlignHelper::KEY_R, true, [](auto& q) { return std::abs(q.rotation() + 10 * kDegree) < 1e-12; }, "Shift+R"},
        {AlignHelper::KEY_HOME, false, [](auto& q) { return std::abs(q.height() - 41) < 1e-9; }, "Home: taller"},
        {AlignHelper::KEY_END, true, [](auto& q) { return std::abs(q.height() - 30) < 1e-9; }, "Shift+End"},
        {AlignHelper::KEY_PAGE_UP, false, [](auto& q) { return std::abs(q.width() - 31) < 1e-9; }, "Page Up"},
        {AlignHelper::KEY_PAGE_DOWN, true, [](auto& q) { return std::abs(q.width() - 20) < 1e-9; }, "Page Down"},
        {70, false, [](auto& q) { return q.x() == 10 && q.y() == 20 && q.scaleX() == 1; }, "F: nothing"},
    };
    for (const auto& c : cases) {
        auto q = addQuad();
        AlignHelper aid(q);
        key(c.code, c.shift);
        EXPECT_TRUE(c.check(*q)) << c.what;
        // One line for the key code and one for the geometry; a key without an action, such as 70,
        // writes both as well.
        ASSERT_EQ(console.size(), 2u) << c.what;
        EXPECT_EQ(console[0], std::to_string(c.code)) << c.what;
        // rfind from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(console[1].rfind("{ x:", 0), 0u) << c.what;
        // Disposing the target ends this round's aid. If it lived on, it would answer the next key
        // too and the count of two lines would fail.
        q->removeFromParent(true);
    }
}

TEST_F(AlignHelperTest, WritesTheGeometryWithDoubledPosition) {
    auto q = addQuad();
    AlignHelper aid(q);
    key(AlignHelper::KEY_D);
    // The move makes x 11, written as 22; y stays 20 and is written as 40. Width and height are
    // not doubled.
    EXPECT_EQ(console, (std::vector<std::string>{"68", "{ x:22,y:40,r:0, sx:1,sy:1, width:30, height:40}"}));
    key(AlignHelper::KEY_U, true);
    // Scale goes from 1 to 1.1, so the written size is 30 * 1.1 = 33 by 40 * 1.1 = 44, while the
    // position keeps the earlier move.
    EXPECT_EQ(console[1], "{ x:22,y:40,r:0, sx:1.1,sy:1.1, width:33, height:44}");
}

TEST_F(AlignHelperTest, CtrlWritesTheKeyCodeAndChangesNothing) {
    auto q = addQuad();
    AlignHelper aid(q);
    key(AlignHelper::KEY_D, false, true);
    EXPECT_EQ(console, (std::vector<std::string>{"68"}));
    EXPECT_EQ(q->x(), 10);
    // Ctrl wins over Shift: the quad does not take the step of 10 either.
    key(AlignHelper::KEY_D, true, true);
    EXPECT_EQ(q->x(), 10);
}

TEST_F(AlignHelperTest, WithoutATargetTheLastTouchedObjectIsTheTarget) {
    auto q = addQuad();
    AlignHelper aid;
    key(AlignHelper::KEY_D);
    // Without a target not even the key code is written, only this one line.
    EXPECT_EQ(console, (std::vector<std::string>{"NULL target"}));

    // The quad covers x 10 to 40 and y 20 to 60, so this touch lands on it.
    touch(TouchPhase::Began, 20, 30);
    touch(TouchPhase::Ended, 20, 30);
    key(AlignHelper::KEY_D, true);
    EXPECT_EQ(q->x(), 20);
    EXPECT_EQ(console.size(), 2u);

    // An empty part of the stage makes the stage the target.
    touch(TouchPhase::Began, 300, 200);
    touch(TouchPhase::Ended, 300, 200);
    key(AlignHelper::KEY_D);
    EXPECT_EQ(console, (std::vector<std::string>{"NULL target"}));
    // The quad stays where the previous key put it, so the touch on the stage did replace it as
    // target; the stage itself is not moved either.
    EXPECT_EQ(q->x(), 20);
    EXPECT_EQ(stage().x(), 0);
}

TEST_F(AlignHelperTest, ATouchedObjectThatIsDisposedIsNoTarget) {
    auto q = addQuad();
    AlignHelper aid;
    touch(TouchPhase::Began, 20, 30);
    touch(TouchPhase::Ended, 20, 30);
    q->removeFromParent(true);
    // Drops the test's own reference, so nothing here keeps the touched object alive for the aid.
    q.reset();
    key(AlignHelper::KEY_D);
    EXPECT_EQ(console, (std::vector<std::string>{"NULL target"}));
    EXPECT_TRUE(listening());  // the touch mode goes on with the next touch
}

TEST_F(AlignHelperTest, StopsListeningWhenItsTargetLeavesTheStage) {
    auto panel = std::make_shared<platform::Sprite>();
    stage().addChild(panel);
    auto area = std::make_shared<platform::Quad>(30, 40);
    panel->addChild(area);
    { AlignHelper aid(area); }  // the aid lives on without its handle
    EXPECT_TRUE(listening());
    key(AlignHelper::KEY_D);
    EXPECT_EQ(area->x(), 1);

    panel->removeFromParent();  // the target goes with its panel
    // Leaving the stage is enough, without a dispose, and it counts also when an ancestor is what
    // was removed.
    EXPECT_FALSE(listening());
    key(AlignHelper::KEY_D);
    EXPECT_TRUE(console.empty());
    EXPECT_EQ(area->x(), 1);
}

TEST_F(AlignHelperTest, PanelsBuiltAgainAndAgainLeaveNoAidsBehind) {
    for (int i = 0; i < 5; ++i) {
        auto panel = std::make_shared<platform::Sprite>();
        auto area = std::make_shared<platform::Quad>(10, 10);
        panel->addChild(area);
        stage().addChild(panel);
        AlignHelper aid(area);
        key(AlignHelper::KEY_S);
        // Each aid writes two lines per key, so one survivor from an earlier panel would make it
        // four.
        EXPECT_EQ(console.size(), 2u) << "one aid answers, panel " << i;
        panel->removeFromParent(true);
    }
    EXPECT_FALSE(listening());
}

TEST_F(AlignHelperTest, ADisposedTargetIsNeverTouched) {
    auto q = addQuad();
    AlignHelper aid(q);
    q->dispose();  // still on the stage, but gone
    key(AlignHelper::KEY_D);
    // A fixed target that is gone gives silence, not the "NULL target" line of the touch mode.
    EXPECT_TRUE(console.empty());
    EXPECT_EQ(q->x(), 10);
    EXPECT_FALSE(listening());
}

TEST_F(AlignHelperTest, NeedsARunningEngine) {
    // The fixture has already started an engine, so it must be shut down before the constructor
    // can be seen to throw.
    harness.reset();
    EXPECT_THROW(AlignHelper{}, std::logic_error);
}

}  // namespace
