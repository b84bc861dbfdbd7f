// Quad batches: copies of images and quads placed by their transforms, drawn in one call.
#include "RenderFixture.h"
#include "platform/display/QuadBatch.h"

namespace platform::test {
namespace {

// Inherits the whole fixture unchanged, so each test gets its own backend before it creates a
// texture or batch.
class QuadBatchTest : public RenderTest {};

TEST_F(QuadBatchTest, DigitsOfOneAtlasDrawInOneCallWhereTheyWerePlaced) {
    Bitmap picture = solidBitmap(30, 10, kRed);
    fillRect(picture, 10, 0, 10, 10, kGreen);
    fillRect(picture, 20, 0, 10, 10, kBlue);
    auto atlas = Texture::fromBitmap(picture);
    auto batch = std::make_shared<QuadBatch>();
    const Rgba colours[] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 3; ++i) {
        // All three regions point into one atlas, which the single draw call expected below
        // depends on.
        Image digit(Texture::fromRegion(atlas, Rectangle{10.0 * i, 0, 10, 10}));
        digit.setX(i * 8);  // neighbours overlap by 2 px
        batch->addImage(digit);
    }
    EXPECT_EQ(batch->numQuads(), 3);
    batch->setPosition(20, 30);
    draw(*batch);
    EXPECT_EQ(drawCalls, 1);
    // Samples x = 24, 32 and 40. Each lies in one digit only, since the digits cover 20 to 30, 28
    // to 38 and 36 to 46.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(near(at(20 + i * 8 + 4, 35), colours[i])) << i;
    EXPECT_TRUE(near(at(20 + 9, 35), kGreen));  // where digits 0 and 1 overlap, the later lies on top
    // The width is 26: the last digit starts at 16 and is 10 wide. Bounds in the batch's own space
    // leave out its position.
    EXPECT_EQ(batch->getBounds(nullptr), (Rectangle{20, 30, 26, 10}));
    EXPECT_EQ(batch->getBounds(batch.get()), (Rectangle{0, 0, 26, 10}));
}

TEST_F(QuadBatchTest, MatrixAndAlphaArgumentsAndIndependenceFromTheOriginal) {
    auto batch = std::make_shared<QuadBatch>();
    Quad quad(10, 10, 0xffffff);
    quad.setPosition(100, 100);  // ignored: the matrix places it
    // Doubling and shifting by 5 makes the quad cover 5 to 25 on both axes, so (20, 20) is inside
    // and (26, 26) outside. White at alpha 0.5 over black gives about 128.
    batch->addQuad(quad, Matrix{2, 0, 0, 2, 5, 5}, 0.5);
    quad.setColor(0xff0000);  // changes nothing already added
    draw(*batch);
    EXPECT_TRUE(near(at(20, 20), {128, 128, 128, 255}));
    EXPECT_TRUE(near(at(26, 26), kBlack));
    EXPECT_EQ(batch->getBounds(nullptr), (Rectangle{5, 5, 20, 20}));

    batch->reset();
    EXPECT_EQ(batch->numQuads(), 0);
    draw(*batch);
    EXPECT_TRUE(near(at(20, 20), kBlack));
}

TEST_F(QuadBatchTest, PivotInTheMiddleAndFading) {
    auto batch = std::make_shared<QuadBatch>();
    Quad a(10, 10, 0xffffff);
    batch->addQuad(a);
    Quad b(10, 10, 0xffffff);
    b.setX(10);
    batch->addQuad(b);
    // The two quads span 20 x 10, so the pivot becomes (10, 5). Placed at (64, 64), the batch then
    // covers x 54 to 74 and y 59 to 69, which puts the samples at x = 55 and 72 in different quads
    // and x = 75 just outside.
    batch->alignPivot();
    EXPECT_DOUBLE_EQ(batch->pivotX(), 10);
    EXPECT_DOUBLE_EQ(batch->pivotY(), 5);
    batch->setPosition(64, 64);
    batch->setAlpha(0.5);
    draw(*batch);
    EXPECT_TRUE(near(at(55, 60), {128, 128, 128, 255}));
    EXPECT_TRUE(near(at(72, 68), {128, 128, 128, 255}));
    EXPECT_TRUE(near(at(75, 60), kBlack));
}

}  // namespace
}  // namespace platform::test
