/*
 * Checks the composed panel background pixel by pixel: a picture in the middle, a strip along each
 * edge, cut corners and an overlay in each corner. expectPixels builds a panel of a given size and
 * compares chosen points of its render texture with the wanted colours; one test reads the same
 * points from the drawn stage instead. The other tests follow the render texture's life: a view
 * mode change replaces it and frees the old one, and disposing the image frees the one shown last.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "UtilsTestKit.h"
#include "game/Common/Utils/BuildImage.h"
#include "platform/display/ViewMode.h"

using namespace utilstest;
using tozzle::BuildImage;

namespace {

// Channels from 0 to 255, held as int so that a failed comparison prints numbers and not
// characters.
struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};
constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kYellow{255, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255}, kCyan{0, 255, 255, 255}, kMagenta{255, 0, 255, 255};

std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

Rgba at(const platform::Texture& texture, int x, int y) {
    const std::uint8_t* p = texture.pixels()->pixel(x, y);
    // Erased pixels keep their colour with no alpha; only their alpha matters.
    if (p[3] == 0) return kClear;
    return {p[0], p[1], p[2], p[3]};
}

// Null when the image shows some other kind of texture. The returned pointer shares ownership, so
// a test can still ask isDisposed() after the image has moved on to a new texture.
std::shared_ptr<platform::RenderTexture> textureOf(const platform::Image& image) {
    return std::dynamic_pointer_cast<platform::RenderTexture>(image.texture());
}

struct PixelCase {
    int x, y;
    Rgba want;
    const char* what;
};

class BuildImageTest : public UtilsTest {
protected:
    void expectPixels(int w, int h, const std::vector<PixelCase>& cases) {
        auto image = BuildImage::build(w, h, "pop/pop_gr2");
        auto texture = textureOf(*image);
        // Has to be an ASSERT, since the lines below dereference the texture.
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width(), w);
        EXPECT_EQ(texture->height(), h);
        EXPECT_EQ(image->width(), w);
        for (const auto& c : cases) EXPECT_EQ(at(*texture, c.x, c.y), c.want) << w << "x" << h << " " << c.what;
    }
};

// 80 x 40: L = 80; the picture square of side 130 centred at (40, 20) puts the picture's
// band borders at x = 1, 27, 53 and 79 (a square of side 80 would put them at 16, 32, 48, 64).
// The strip's rows: 0-3 clear, 4-7 red, 8-11 green.
TEST_F(BuildImageTest, WidePanelCutsAndDrawsEachEdge) {
    // The five bands are 130 / 5 = 26 wide and start at 40 - 65 = -25, so x = 20 lies in the
    // second band and x = 56 in the fourth. On the right, strip row r lands at x = 78 - r: red
    // rows 4 to 7 cover 74 down to 71 and green rows 8 to 11 cover 70 down to 67, which leaves x =
    // 75 erased but not drawn. At the bottom y = 38 - r works the same way.
    expectPixels(80, 40, {
        {20, 20, kBlue, "picture, second band"},
        {30, 20, kCyan, "picture, middle band"},
        {50, 20, kCyan, "picture, middle band"},
        {56, 20, kMagenta, "picture, fourth band"},
        {30, 1, kCyan, "top: the strip's clear rows keep the picture"},
        {30, 5, kRed, "top: erased, then the strip's red rows"},
        {30, 10, kGreen, "top: the strip's green rows"},
        {30, 14, kCyan, "below the top strip"},
        {2, 20, kBlue, "left: clear rows"},
        {5, 20, kRed, "left: turned 270 degrees, red outside"},
        {10, 20, kGreen, "left: green inside"},
        {14, 20, kBlue, "inside the left strip"},
        {77, 20, kMagenta, "right: clear rows"},
        {75, 20, kClear, "right: erased from the border in, drawn one pixel further in"},
        {73, 20, kRed, "right: turned 90 degrees, red"},
        {69, 20, kGreen, "right: green"},
        {30, 37, kCyan, "bottom: clear rows"},
        {30, 35, kClear, "bottom: erased from the border up, drawn one pixel further up"},
        {30, 33, kRed, "bottom: turned 180 degrees, red"},
        {30, 29, kGreen, "bottom: green"},
        {1, 1, kClear, "top-left corner cut"},
        {78, 1, kClear, "top-right corner cut"},
        {78, 38, kClear, "bottom-right corner cut"},
        {1, 38, kClear, "bottom-left corner cut"},
        {5, 1, kYellow, "top-left overlay"},
        {77, 5, kYellow, "top-right overlay, a quarter turn"},
        {73, 37, kYellow, "bottom-right overlay, a half turn"},
        {1, 33, kYellow, "bottom-left overlay, three quarter turns"},
    });
}

// The same frame on a tall panel (the strips overhang the left and right borders) and on a
// square one (every strip exactly spans its edge).
TEST_F(BuildImageTest, TallAndSquarePanels) {
    // The one pixel shift follows the size: on the right x = 38 - r puts red at 31 to 34 and
    // leaves 35 clear, and at the bottom y = 78 - r puts red at 71 to 74 and leaves 75 clear.
    expectPixels(40, 80, {
        {20, 40, kCyan, "picture"},
        {20, 5, kRed, "top"},
        {5, 40, kRed, "left"},
        {37, 40, kMagenta, "right, clear rows"},
        {35, 40, kClear, "right, border"},
        {33, 40, kRed, "right"},
        {29, 40, kGreen, "right"},
        {20, 77, kCyan, "bottom, clear rows"},
        {20, 75, kClear, "bottom, border"},
        {20, 73, kRed, "bottom"},
        {20, 69, kGreen, "bottom"},
        {37, 5, kYellow, "top-right overlay"},
        {1, 73, kYellow, "bottom-left overlay"},
    });
    // With equal sides the right and bottom strips land alike, so x = 33 and y = 33 are both red,
    // by 38 - r.
    expectPixels(40, 40, {
        {20, 20, kCyan, "picture"},
        {20, 5, kRed, "top"},
        {33, 20, kRed, "right"},
        {20, 33, kRed, "bottom"},
        {5, 20, kRed, "left"},
        {38, 38, kClear, "bottom-right corner cut"},
        {33, 37, kYellow, "bottom-right overlay"},
    });
}

TEST_F(BuildImageTest, ShowsOnTheStage) {
    auto image = BuildImage::build(80, 40, "pop/pop_gr2");
    image->setPosition(10, 20);
    stage().addChild(image);
    // The stage has to be drawn once before its pixels can be read.
    harness->step();
    // Stage points are panel points moved by (10, 20), so (40, 25) is panel point (30, 5), (88,
    // 58) is (78, 38), (40, 40) is (30, 20) and (15, 21) is (5, 1). The values hold red in the
    // highest byte and alpha in the lowest.
    EXPECT_EQ(harness->pixel(40, 25), 0xff0000ffu);  // top strip, red
    EXPECT_EQ(harness->pixel(88, 58), 0x000000ffu);  // corner cut: the black stage shows
    EXPECT_EQ(harness->pixel(40, 40), 0x00ffffffu);  // picture
    EXPECT_EQ(harness->pixel(15, 21), 0xffff00ffu);  // corner overlay
}

TEST_F(BuildImageTest, EveryViewModeChangeReplacesTheTexture) {
    auto image = std::make_shared<BuildImage>(80, 40, "pop/pop_gr2");
    // Holding the old texture keeps its address in use, so the later comparison of pointers cannot
    // be fooled by a reused one.
    auto first = textureOf(*image);
    ASSERT_FALSE(first->isDisposed());
    // The build in the constructor writes no line; only rebuilds are counted.
    EXPECT_EQ(consoleCount("Rebuild BG"), 0);

    stage().addChild(image);  // joining the stage delivers the view mode
    auto second = textureOf(*image);
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->isDisposed());
    EXPECT_FALSE(second->isDisposed());
    EXPECT_EQ(consoleCount("Rebuild BG"), 1);

    // Picks whichever mode is not set now, so that the call is a real change from either starting
    // mode.
    stage().setViewMode(stage().viewMode() == platform::ViewMode::PORTRAIT ? platform::ViewMode::LANDSCAPE
                                                                            : platform::ViewMode::PORTRAIT);
    auto third = textureOf(*image);
    EXPECT_TRUE(second->isDisposed());
    EXPECT_FALSE(third->isDisposed());
    EXPECT_EQ(consoleCount("Rebuild BG"), 2);
    EXPECT_EQ(at(*third, 30, 5), kRed);  // built the same way again

    harness->step();
    // The image stands at the stage origin, so stage and panel points are the same here.
    EXPECT_EQ(harness->pixel(30, 5), 0xff0000ffu);
}

TEST_F(BuildImageTest, DisposingFreesTheRenderTexture) {
    auto image = BuildImage::build(40, 40, "pop/pop_gr2");
    auto texture = textureOf(*image);
    image->dispose();
    EXPECT_TRUE(texture->isDisposed());
    // The pixel buffer goes at dispose, even though this test still holds the texture object.
    EXPECT_EQ(texture->pixels(), nullptr);

    // Also after rebuilds: the texture shown last is the one freed.
    auto shown = std::make_shared<BuildImage>(40, 40, "pop/pop_gr2");
    stage().addChild(shown);
    auto current = textureOf(*shown);
    shown->removeFromParent(true);
    EXPECT_TRUE(current->isDisposed());
}

TEST_F(BuildImageTest, AMissingPictureLeavesOnlyTheFrame) {
    auto image = BuildImage::build(40, 40, "pop/no_such_picture");
    auto texture = textureOf(*image);
    // The picture's place stays fully transparent and the build does not throw; the strips and
    // their erasing do not depend on the picture.
    EXPECT_EQ(at(*texture, 20, 20), kClear);
    EXPECT_EQ(at(*texture, 20, 5), kRed);
}

TEST_F(BuildImageTest, RefusesAnEmptySize) {
    // Zero and negative sizes are refused, for the width and the height separately.
    EXPECT_THROW(BuildImage(0, 10, "pop/pop_gr2"), std::invalid_argument);
    EXPECT_THROW(BuildImage(10, -1, "pop/pop_gr2"), std::invalid_argument);
}

}  // namespace
