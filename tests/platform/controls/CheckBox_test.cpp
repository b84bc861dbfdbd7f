/*
 * Taps a check box on a headless stage and compares its selected state, its count of change events
 * and its pixels. The same state is then set from code, where the event can be suppressed.
 */
#include <gtest/gtest.h>

#include "ControlsTestKit.h"
#include "platform/controls/CheckBox.h"
#include "platform/display/Stage.h"

using namespace platform;
using namespace platform::test;

namespace {

constexpr std::uint32_t kSlot = 0x404040, kTick = 0x40e040;

// A 40 x 40 box with a 20 x 20 tick at (10, 10) of a 100 x 100 stage.
struct CheckBoxTest : ::testing::Test {
    // Comes before the box because making textures needs the harness's render backend.
    HeadlessHarness harness{100, 100};
    CheckBoxPtr box = std::make_shared<CheckBox>(solidTexture(40, 40, kSlot), solidTexture(20, 20, kTick));
    int changes = 0;

    void SetUp() override {
        box->setPosition(10, 10);
        harness.stage().addChild(box);
        box->addEventListener(Event::CHANGE, [this](Event&) { ++changes; });
        harness.step();
    }
};

TEST_F(CheckBoxTest, TapTogglesWithChangeAndShowsTheTick) {
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(harness.pixel(30, 30), opaque(kSlot));

    harness.tap(30, 30);
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(changes, 1);
    // The box covers 10 to 50 and the centred tick 20 to 40, so (30, 30) shows the tick and (15,
    // 15) the bare slot.
    EXPECT_EQ(harness.pixel(30, 30), opaque(kTick));  // the tick, centred
    EXPECT_EQ(harness.pixel(15, 15), opaque(kSlot));   // the slot around it

    harness.tap(30, 30);
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(harness.pixel(30, 30), opaque(kSlot));
}

TEST_F(CheckBoxTest, ReleasedOutsideDoesNotToggle) {
    harness.touch(0, TouchPhase::Began, 30, 30);
    harness.step();
    // The finger leaves the box, which ends at 50, before it lifts.
    harness.touch(0, TouchPhase::Moved, 90, 90);
    harness.step();
    harness.touch(0, TouchPhase::Ended, 90, 90);
    harness.step();
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(changes, 0);
}

TEST_F(CheckBoxTest, SetFromCodeDispatchesOnlyOnRealChangesAndCanStayQuiet) {
    // The second argument turns the event off for this change.
    box->setSelected(true, false);
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(changes, 0);
    // The box is already selected, so there is no event even though this call allows one.
    box->setSelected(true);
    EXPECT_EQ(changes, 0);
    box->setSelected(false);
    EXPECT_EQ(changes, 1);
    harness.step();
    EXPECT_EQ(harness.pixel(30, 30), opaque(kSlot));
}

}  // namespace
