// A flattened sprite draws from one batch copied from what lies below it, and shows changes
// below only once it is unflattened.
#include "RenderFixture.h"
#include "platform/display/QuadBatch.h"
#include "platform/display/Sprite.h"

namespace platform::test {
namespace {

class FlattenedSpriteTest : public RenderTest {};

TEST_F(FlattenedSpriteTest, DrawsTheCopyUntilUnflattened) {
    auto sprite = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    auto red = std::make_shared<Quad>(10, 10, 0xff0000);
    auto hidden = std::make_shared<Quad>(10, 10, 0x00ff00);
    hidden->setVisible(false);
    auto digits = std::make_shared<QuadBatch>();
    Quad blue(10, 10, 0x0000ff);
    digits->addQuad(blue);
    digits->setPosition(40, 0);
    inner->setPosition(20, 20);
    inner->setScale(2);
    inner->addChild(red);
    inner->addChild(hidden);
    sprite->addChild(inner);
    sprite->addChild(digits);

    sprite->flatten();
    ASSERT_TRUE(sprite->isFlattened());
    EXPECT_EQ(sprite->flattenedBatch()->numQuads(), 2);   // the hidden quad is left out
    red->setColor(0x00ff00);                               // unseen while flattened
    draw(*sprite);
    EXPECT_TRUE(near(at(35, 35), kRed));                   // the inner sprite's transform is kept
    EXPECT_TRUE(near(at(45, 5), kBlue));

    sprite->unflatten();
    draw(*sprite);
    EXPECT_TRUE(near(at(35, 35), kGreen));
}

TEST_F(FlattenedSpriteTest, AFlattenedSpriteBelowGivesItsOwnCopy) {
    auto outer = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    auto quad = std::make_shared<Quad>(10, 10, 0xff0000);
    inner->addChild(quad);
    inner->setPosition(50, 50);
    outer->addChild(inner);
    inner->flatten();
    quad->setColor(0x0000ff);   // the inner copy still holds red
    outer->flatten();
    draw(*outer);
    EXPECT_TRUE(near(at(55, 55), kRed));
}

}  // namespace
}  // namespace platform::test
