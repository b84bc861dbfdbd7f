/*
 * Checks a button whose icon and label stand side by side as one row in the middle of a
 * background. The tests give it plain textures of known size, reach its parts through partsOf and
 * recompute the row from the label's measured width, once with a row that fits and once with one
 * that is wider than the background. Touches then show the sound at the start of a press and the
 * scaling about the centre. The last test covers textures that are null.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UtilsTestKit.h"
#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Utils/CustomButtonWithIcon.h"
#include "game/Services/SoundService.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

using namespace utilstest;
using platform::TouchPhase;
using tozzle::CustomButtonWithIcon;
using tozzle::SoundService;

namespace {

// The container and its three parts, by their place in the display list.
struct Parts {
    // Plain pointers that own nothing, valid only while the button they came from is alive.
    platform::Sprite* container;
    platform::Image* background;
    platform::Image* icon;
    platform::TextField* label;
};

// Background, icon or label comes out null if the child at its place has another type, so the
// layout test asserts on them before use.
Parts partsOf(CustomButtonWithIcon& button) {
    auto* container = dynamic_cast<platform::Sprite*>(button.getChildAt(0).get());
    return {container, dynamic_cast<platform::Image*>(container->getChildAt(0).get()),
            dynamic_cast<platform::Image*>(container->getChildAt(1).get()),
            dynamic_cast<platform::TextField*>(container->getChildAt(2).get())};
}

class CustomButtonWithIconTest : public UtilsTest {};

TEST_F(CustomButtonWithIconTest, IconAndLabelFormOneRowCentredOnTheBackground) {
    // The gap between icon and label, 10 design units in pixels of the current resource size.
    const double g = tozzle::AppConfig::resourceSize().scaleFactorMultiplier(10);
    struct Case {
        const char* text;
        bool overhangs;
    };
    for (auto c : {Case{"A", false}, Case{"ABABABABABABAB", true}}) {
        auto button = std::make_shared<CustomButtonWithIcon>(solid(160, 50), c.text, solid(20, 30));
        Parts p = partsOf(*button);
        ASSERT_TRUE(p.container && p.background && p.icon && p.label);
        EXPECT_EQ(p.label->text(), c.text);
        EXPECT_EQ(p.label->fontName(), "tozzle_font");
        EXPECT_EQ(p.label->fontSize(), tozzle::AppConfig::resourceSize().scaleFactorMultiplier(90));
        EXPECT_EQ(p.label->color(), 0xffffffu);
        EXPECT_FALSE(p.label->touchable());

        const double labelW = p.label->width();
        EXPECT_GT(labelW, 0);
        EXPECT_NEAR(labelW, p.label->textBounds().width, 1);  // the box follows the text
        EXPECT_EQ(p.label->height(), 50);
        // The row is icon, gap and label. With a gap of 5 and a label 45 wide it would be 70 wide:
        // the icon at (160 - 70) / 2 = 45, the label at 45 + 20 + 5 = 70 and the middle at 80. A
        // row wider than 160 gives the icon a negative x.
        EXPECT_DOUBLE_EQ(p.icon->x(), (160 - (20 + labelW + g)) / 2) << c.text;
        // The 30 high icon is centred in the height of 50: (50 - 30) / 2 = 10.
        EXPECT_DOUBLE_EQ(p.icon->y(), 10);
        EXPECT_DOUBLE_EQ(p.label->x(), p.icon->x() + 20 + g);
        EXPECT_EQ(p.label->y(), 0);
        EXPECT_EQ(p.icon->x() < 0, c.overhangs) << c.text;
        // The row's middle is the background's middle.
        EXPECT_DOUBLE_EQ(p.icon->x() + (20 + g + labelW) / 2, 80);

        // The button's origin is the top left corner of its content; it scales about the centre.
        auto bounds = button->getBounds(button.get());
        EXPECT_NEAR(bounds.x, 0, 1e-9);
        EXPECT_NEAR(bounds.y, 0, 1e-9);
        // An overhanging row is wider than the background and so sets the button's width; the
        // container's x is then half of the row and not 80.
        EXPECT_DOUBLE_EQ(bounds.width, c.overhangs ? 20 + g + labelW : 160);
        EXPECT_DOUBLE_EQ(p.container->x(), bounds.width / 2);
        EXPECT_DOUBLE_EQ(p.container->y(), 25);
    }
}

TEST_F(CustomButtonWithIconTest, BeginSoundsAndScalesEndScalesBack) {
    auto button = std::make_shared<CustomButtonWithIcon>(solid(160, 50), "A", solid(20, 30), SoundService::SND_BUYLIVES);
    button->setPosition(40, 40);
    stage().addChild(button);
    harness->step();
    Parts p = partsOf(*button);

    // The button covers x 40 to 200 and y 40 to 90, so this is its exact middle.
    touch(TouchPhase::Began, 120, 65);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0], SoundService::SND_BUYLIVES);
    EXPECT_EQ(p.container->scaleX(), 1.05);
    EXPECT_EQ(p.container->scaleY(), 1.05);
    auto held = button->getBounds(&stage());
    EXPECT_DOUBLE_EQ(held.x + held.width / 2, 120);  // about its centre
    // 160 * 1.05 = 168, so the held button spreads 4 pixels to each side and its middle stays put.
    EXPECT_DOUBLE_EQ(held.width, 160 * 1.05);

    // A move within the button neither changes the scale nor plays a second sound.
    touch(TouchPhase::Moved, 130, 70);
    EXPECT_EQ(p.container->scaleX(), 1.05);
    touch(TouchPhase::Ended, 130, 70);
    EXPECT_EQ(p.container->scaleX(), 1);
    EXPECT_EQ(played.size(), 1u);

    touch(TouchPhase::Began, 60, 50);
    EXPECT_EQ(played.size(), 2u);
}

TEST_F(CustomButtonWithIconTest, WithoutASoundPlaysTheDefaultClick) {
    auto button = std::make_shared<CustomButtonWithIcon>(solid(160, 50), "", solid(20, 30));
    stage().addChild(button);
    harness->step();
    // The button was left at the origin, so its middle is (80, 25). The empty label does not stop
    // it from being built or touched.
    touch(TouchPhase::Began, 80, 25);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0], SoundService::SND_CLICK_V1);
    // A button made to take no touches plays nothing.
    button->setTouchable(false);
    // Closes the earlier touch first, so that the next Began is a new touch and would sound if the
    // button still took it.
    touch(TouchPhase::Ended, 80, 25);
    touch(TouchPhase::Began, 80, 25);
    EXPECT_EQ(played.size(), 1u);
}

TEST_F(CustomButtonWithIconTest, RequiresItsTextures) {
    // Either texture being null is refused, the icon in the first line and the background in the
    // second.
    EXPECT_THROW(CustomButtonWithIcon(solid(10, 10), "A", nullptr), std::invalid_argument);
    EXPECT_THROW(CustomButtonWithIcon(nullptr, "A", solid(10, 10)), std::invalid_argument);
}

}  // namespace
