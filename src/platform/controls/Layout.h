#pragma once
// Places the items of a scroll container one after another along one axis, with a padding
// around them and a gap between them, and tells which items a view shows.
//
// Each item takes its own size along the axis (rows of different sizes are fine): what it
// reports as a LayoutItem, else its bounds in its parent. A layout sets each item's x and y,
// that is where its origin goes; an item that wants its drawing shifted within its slot moves
// its pivot. Across the axis the items are aligned inside the view less the padding, or inside
// the widest item when that is wider.
//
// A virtual layout (the default) has the container draw only the items in view and one more
// on each side, so a long list costs what its visible part costs.
#include <memory>
#include <utility>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform {

struct ContentSize {
    double width = 0, height = 0;
};

class Layout {
public:
    virtual ~Layout() = default;

    double padding() const { return padding_; }
    void setPadding(double padding) { DrawRevision::assign(padding_, padding); }  // on all four sides
    double gap() const { return gap_; }
    void setGap(double gap) { DrawRevision::assign(gap_, gap); }
    bool useVirtualLayout() const { return virtual_; }
    void setUseVirtualLayout(bool useVirtual) { DrawRevision::assign(virtual_, useVirtual); }

    // Places the items in a view of viewWidth x viewHeight; returns the size of the content.
    virtual ContentSize arrange(const std::vector<DisplayObjectPtr>& items, double viewWidth, double viewHeight) = 0;

    // The first and last index of the items to draw for the view at (scrollX, scrollY), as of
    // the last arrange: every item unless virtual; first > last when there is none.
    std::pair<int, int> itemsInView(double scrollX, double scrollY, double viewWidth, double viewHeight) const;

    // An item's size as layouts count it.
    static double itemWidth(const DisplayObject& item);
    static double itemHeight(const DisplayObject& item);

protected:
    // Lays the items out along x (horizontal) or y; `acrossRatio` puts each item across the
    // axis: 0 at the start, 0.5 centred, 1 at the end.
    ContentSize arrangeLine(const std::vector<DisplayObjectPtr>& items, double viewWidth, double viewHeight,
                            bool horizontal, double acrossRatio);

private:
    struct Slot {
        double start, length;  // along the axis
    };
    double padding_ = 0, gap_ = 0;
    bool virtual_ = true;
    bool horizontal_ = false;
    std::vector<Slot> slots_;
};

}  // namespace platform
