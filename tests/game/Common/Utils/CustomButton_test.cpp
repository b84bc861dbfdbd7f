/*
 * Checks what the game's button adds to a plain one: its label format, a slight growth while held
 * and a sound when a touch begins. place puts a button at a known spot, touches are sent at stage
 * points, and the fixture's list of played sounds is compared after each. The last test takes the
 * recording player away, so the click reaches the real sound service.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UtilsTestKit.h"
#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Utils/CustomButton.h"
#include "game/Services/SoundService.h"

using namespace utilstest;
using platform::TouchPhase;
using tozzle::CustomButton;
using tozzle::SoundService;

namespace {

class CustomButtonTest : public UtilsTest {
protected:
    // A 100 x 40 button at (50, 60) on the stage; its middle is at (100, 80).
    std::shared_ptr<CustomButton> place(std::shared_ptr<CustomButton> button) {
        // With this position a 100 x 40 button covers x 50 to 150 and y 60 to 100, which the touch
        // points below rely on.
        button->setPosition(50, 60);
        stage().addChild(button);
        harness->step();
        return button;
    }
};

TEST_F(CustomButtonTest, GameLabelAndPressScale) {
    // No sound is given here, so the check at the end sees the default click.
    auto button = std::make_shared<CustomButton>(solid(100, 40), "AB");
    auto format = button->label().textFormat();
    EXPECT_EQ(format.fontName, "tozzle_font");
    EXPECT_EQ(format.size, tozzle::AppConfig::resourceSize().scaleFactorMultiplier(90));
    EXPECT_EQ(format.color, 0xffffffu);
    EXPECT_EQ(format.hAlign, platform::HAlign::Center);
    EXPECT_EQ(format.vAlign, platform::VAlign::Center);
    EXPECT_EQ(button->text(), "AB");
    EXPECT_EQ(button->scaleWhenDown(), 1.05);
    EXPECT_EQ(button->sound(), SoundService::SND_CLICK_V1);
}

TEST_F(CustomButtonTest, SoundsWhenATouchBeginsAndIsDrawnLargerWhileHeld) {
    auto button = place(std::make_shared<CustomButton>(solid(100, 40)));
    touch(TouchPhase::Began, 100, 80);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0], SoundService::SND_CLICK_V1);
    EXPECT_TRUE(button->isDown());
    auto held = button->getBounds(&stage());
    // 100 * 1.05 = 105 and 40 * 1.05 = 42; half of the extra width goes to each side, so the left
    // edge moves from 50 to 47.5.
    EXPECT_DOUBLE_EQ(held.width, 105);
    EXPECT_DOUBLE_EQ(held.height, 42);
    EXPECT_DOUBLE_EQ(held.x + held.width / 2, 100);  // about its centre

    touch(TouchPhase::Ended, 100, 80);
    EXPECT_EQ(played.size(), 1u);  // the end of the touch plays nothing
    EXPECT_DOUBLE_EQ(button->getBounds(&stage()).width, 100);

    // Near a corner but still inside, to show that the press need not be in the middle.
    touch(TouchPhase::Began, 60, 65);
    touch(TouchPhase::Ended, 60, 65);
    EXPECT_EQ(played.size(), 2u);  // each touch sounds again
}

TEST_F(CustomButtonTest, ATouchThatEndsElsewhereStillSoundsOnce) {
    place(std::make_shared<CustomButton>(solid(100, 40), "", nullptr, SoundService::SND_CLICK_V2));
    touch(TouchPhase::Began, 100, 80);
    // The touch leaves the button before it ends; the sound belongs to the beginning, so the list
    // still holds exactly one.
    touch(TouchPhase::Moved, 300, 200);
    touch(TouchPhase::Ended, 300, 200);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0], SoundService::SND_CLICK_V2);
}

TEST_F(CustomButtonTest, ADisabledButtonPlaysNothing) {
    auto button = place(std::make_shared<CustomButton>(solid(100, 40)));
    button->setEnabled(false);
    touch(TouchPhase::Began, 100, 80);
    touch(TouchPhase::Ended, 100, 80);
    EXPECT_TRUE(played.empty());
    // Enabling it again is enough for the next touch to sound, and the two touches made while it
    // was disabled are not made up for.
    button->setEnabled(true);
    touch(TouchPhase::Began, 100, 80);
    EXPECT_EQ(played.size(), 1u);
}

TEST_F(CustomButtonTest, TouchesBesideTheButtonPlayNothing) {
    place(std::make_shared<CustomButton>(solid(100, 40)));
    // What counts is where the touch began: sliding onto the button and letting go there is not a
    // press.
    touch(TouchPhase::Began, 10, 10);
    touch(TouchPhase::Moved, 100, 80);
    touch(TouchPhase::Ended, 100, 80);
    EXPECT_TRUE(played.empty());
}

TEST_F(CustomButtonTest, GoesToTheSoundServiceWithoutAPlayer) {
    // An empty player removes the recorder the tests normally use, so played cannot be checked
    // here and the service's own queue is read instead.
    tozzle::ButtonSound::setPlayer({});
    place(std::make_shared<CustomButton>(solid(100, 40)));
    touch(TouchPhase::Began, 100, 80);
    auto* controls = SoundService::getInstance().group(SoundService::CHANNEL_CONTROLS);
    // Guards the pointer before the lines that dereference it.
    ASSERT_NE(controls, nullptr);
    // Nothing has started in the group yet (its 100 ms spacing), so the click waits there.
    ASSERT_EQ(controls->waiting().size(), 1u);
    EXPECT_EQ(controls->waiting().front(), SoundService::SND_CLICK_V1);
}

}  // namespace
