#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/controls/HorizontalLayout.h"
#include "platform/controls/LayoutItem.h"
#include "platform/controls/VerticalLayout.h"
#include "platform/display/Quad.h"

using namespace platform;

namespace {

// A row that asks for more room than it draws, as list rows with space around them do.
class SpacedRow : public Quad, public LayoutItem {
public:
    SpacedRow(double w, double h, double extraW, double extraH) : Quad(w, h), extraW_(extraW), extraH_(extraH) {}
    double layoutWidth() const override { return width() + extraW_; }
    double layoutHeight() const override { return height() + extraH_; }

private:
    double extraW_, extraH_;
};

std::vector<DisplayObjectPtr> items(std::initializer_list<DisplayObjectPtr> list) { return list; }

TEST(LayoutTest, VerticalStacksRowsOfTheirOwnHeightsCentredAcross) {
    VerticalLayout layout;
    layout.setPadding(10);
    layout.setGap(5);
    layout.setHorizontalAlign(HAlign::Center);
    auto a = std::make_shared<Quad>(40, 20);
    auto b = std::make_shared<SpacedRow>(60, 30, 0, 15);  // takes 45
    auto c = std::make_shared<Quad>(80, 10);
    ContentSize size = layout.arrange(items({a, b, c}), 200, 50);

    EXPECT_EQ((Point{a->x(), a->y()}), (Point{80, 10}));
    EXPECT_EQ((Point{b->x(), b->y()}), (Point{70, 35}));
    EXPECT_EQ((Point{c->x(), c->y()}), (Point{60, 85}));
    EXPECT_DOUBLE_EQ(size.width, 200);
    EXPECT_DOUBLE_EQ(size.height, 10 + 20 + 5 + 45 + 5 + 10 + 10);
}

TEST(LayoutTest, HorizontalLinesRowsUpAndCentresThemVertically) {
    HorizontalLayout layout;
    layout.setPadding(30);
    layout.setGap(5);
    layout.setVerticalAlign(VAlign::Center);
    auto a = std::make_shared<SpacedRow>(50, 40, 20, 30);  // takes 70 x 70
    auto b = std::make_shared<Quad>(30, 100);
    ContentSize size = layout.arrange(items({a, b}), 100, 120);

    EXPECT_EQ((Point{a->x(), a->y()}), (Point{30, 30 + (100 - 70) / 2.0}));
    EXPECT_EQ((Point{b->x(), b->y()}), (Point{105, 30}));
    EXPECT_DOUBLE_EQ(size.width, 30 + 70 + 5 + 30 + 30);
    EXPECT_DOUBLE_EQ(size.height, 160);  // the tallest row and the padding, more than the view
}

TEST(LayoutTest, ItemsInViewAreTheVisibleOnesAndOneMoreEachSide) {
    VerticalLayout layout;
    layout.setGap(10);
    std::vector<DisplayObjectPtr> rows;
    for (int i = 0; i < 10; ++i) rows.push_back(std::make_shared<Quad>(50, 30));  // row i at 40 i
    layout.arrange(rows, 50, 100);

    struct Case {
        double scroll;
        std::pair<int, int> drawn;
    };
    const std::vector<Case> cases = {
        {0, {0, 3}},      // rows 0..2 visible
        {45, {0, 4}},     // rows 1..3
        {100, {1, 5}},    // rows 2..4
        {360, {8, 9}},    // only row 9 visible
        {31, {0, 4}},     // the view starts in the gap after row 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scroll);
        EXPECT_EQ(layout.itemsInView(0, c.scroll, 50, 100), c.drawn);
    }
    // A view that shows only the gap between rows 0 and 1 draws those two.
    EXPECT_EQ(layout.itemsInView(0, 31, 50, 5), (std::pair<int, int>{0, 1}));
    layout.setUseVirtualLayout(false);
    EXPECT_EQ(layout.itemsInView(0, 100, 50, 100), (std::pair<int, int>{0, 9}));
}

}  // namespace
