/*
 * Checks a button with a fixed background and a text label set off to the right, leaving space for
 * a mark that belongs to the background. The helpers reach the inner parts by their place in the
 * display list, and the tests compare the label's box and font size with scaled design units.
 * Touches then show that a press plays one sound and enlarges the container, and that its end
 * restores the scale.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UtilsTestKit.h"
#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Utils/CustomButtonForFacebook.h"
#include "game/Services/SoundService.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

using namespace utilstest;
using platform::TouchPhase;
using tozzle::CustomButtonForFacebook;
using tozzle::SoundService;

namespace {

class CustomButtonForFacebookTest : public UtilsTest {
protected:
    // Depends on the order of children: the container is the button's child 0 and holds the
    // background at 0 and the label at 1. The reference casts throw std::bad_cast if that order
    // changes.
    static platform::Sprite& container(CustomButtonForFacebook& b) {
        return dynamic_cast<platform::Sprite&>(*b.getChildAt(0));
    }
    static platform::TextField& label(CustomButtonForFacebook& b) {
        return dynamic_cast<platform::TextField&>(*container(b).getChildAt(1));
    }
    static int units(double n) { return tozzle::AppConfig::resourceSize().scaleFactorMultiplier(n); }
};

TEST_F(CustomButtonForFacebookTest, LabelBoxLeavesRoomForTheMark) {
    CustomButtonForFacebook button("AB");
    auto& bg = dynamic_cast<platform::Image&>(*container(button).getChildAt(0));
    EXPECT_EQ(bg.texture(), am().getTexture("pop/btn_2"));
    auto& text = label(button);
    EXPECT_EQ(text.text(), "AB");
    EXPECT_EQ(text.x(), units(130));
    EXPECT_EQ(text.y(), 0);
    // The box starts 130 units in and is 190 units narrower than the 200 pixel background, so
    // about 60 units stay free on its right.
    EXPECT_EQ(text.width(), 200 - units(190));
    EXPECT_EQ(text.height(), 60);
    EXPECT_EQ(text.fontName(), "tozzle_font");
    EXPECT_EQ(text.color(), 0xffffffu);
    EXPECT_FALSE(text.touchable());
    EXPECT_EQ(text.layout().fontSize, units(90));  // a short label keeps its size
    EXPECT_EQ(button.sound(), SoundService::SND_CLICK_V1);
    auto bounds = button.getBounds(&button);
    EXPECT_NEAR(bounds.x, 0, 1e-9);
    EXPECT_DOUBLE_EQ(bounds.width, 200);
    // The container sits at half of 200 x 60, so the press scale works about the middle.
    EXPECT_DOUBLE_EQ(container(button).x(), 100);
    EXPECT_DOUBLE_EQ(container(button).y(), 30);
}

TEST_F(CustomButtonForFacebookTest, ALongLabelShrinksIntoItsBox) {
    CustomButtonForFacebook button("ABABABABABABABAB");
    auto& text = label(button);
    const auto& layout = text.layout();
    // Sixteen letters do not fit at 90 units, so the layout has to choose a smaller size.
    EXPECT_LT(layout.fontSize, units(90));
    EXPECT_TRUE(layout.fits);
    // The laid out text is measured too, since the fits flag alone would not show where the text
    // ended up.
    auto inside = text.textBounds();
    EXPECT_GE(inside.x, 0);
    EXPECT_LE(inside.right(), text.width() + 1e-9);
    EXPECT_GE(inside.y, 0);
    EXPECT_LE(inside.bottom(), text.height() + 1e-9);
}

TEST_F(CustomButtonForFacebookTest, BeginSoundsAndScalesEndScalesBack) {
    auto button = std::make_shared<CustomButtonForFacebook>("A", SoundService::SND_BUYLIVES);
    button->setPosition(20, 20);
    stage().addChild(button);
    harness->step();

    touch(TouchPhase::Began, 60, 40);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0], SoundService::SND_BUYLIVES);
    EXPECT_EQ(container(*button).scaleX(), 1.05);
    touch(TouchPhase::Ended, 60, 40);
    EXPECT_EQ(container(*button).scaleX(), 1);
    EXPECT_EQ(played.size(), 1u);
    // The button covers x 20 to 220 and y 20 to 80, so this touch begins inside and ends outside
    // at (5, 5). It still sounds once, and the scale still goes back.
    touch(TouchPhase::Began, 200, 70);
    touch(TouchPhase::Ended, 5, 5);
    EXPECT_EQ(played.size(), 2u);
    EXPECT_EQ(container(*button).scaleX(), 1);
}

}  // namespace
