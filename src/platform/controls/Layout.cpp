/*
 * Measures items, places them along one axis and records where each one starts and how long it is.
 * itemsInView later searches that record to turn a scroll position into an index range, without
 * measuring again. Its answers therefore match the last arrange, and changed items or sizes need a
 * new one first.
 */
#include "platform/controls/Layout.h"

#include <algorithm>

#include "platform/controls/LayoutItem.h"

namespace platform {

double Layout::itemWidth(const DisplayObject& item) {
    if (auto* reported = dynamic_cast<const LayoutItem*>(&item)) return reported->layoutWidth();
    return item.width();
}

double Layout::itemHeight(const DisplayObject& item) {
    if (auto* reported = dynamic_cast<const LayoutItem*>(&item)) return reported->layoutHeight();
    return item.height();
}

ContentSize Layout::arrangeLine(const std::vector<DisplayObjectPtr>& items, double viewWidth, double viewHeight,
                                bool horizontal, double acrossRatio) {
    horizontal_ = horizontal;
    slots_.clear();
    slots_.reserve(items.size());

    // All sizes are taken before anything is placed, because each position across the axis depends
    // on the widest item.
    std::vector<std::pair<double, double>> sizes;  // along, across
    sizes.reserve(items.size());
    double widestAcross = 0;
    for (const auto& item : items) {
        double w = itemWidth(*item), h = itemHeight(*item);
        sizes.emplace_back(horizontal ? w : h, horizontal ? h : w);
        widestAcross = std::max(widestAcross, sizes.back().second);
    }
    const double viewAcross = horizontal ? viewHeight : viewWidth;
    // With a view of 100 across and padding 10, the inner width is 80, but an item of 120 widens
    // it to 120 and the content to 140.
    const double innerAcross = std::max(viewAcross - 2 * padding_, widestAcross);

    double along = padding_;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) along += gap_;
        const auto [length, across] = sizes[i];
        // An item of 30 in an inner width of 80, centred with padding 10, lands at 10 + 50 * 0.5 =
        // 35.
        const double acrossPos = padding_ + (innerAcross - across) * acrossRatio;
        if (horizontal)
            items[i]->setPosition(along, acrossPos);
        else
            items[i]->setPosition(acrossPos, along);
        // The slot leaves out the gap. With padding 10 and gap 5, items of 40 and 60 start at 10
        // and 55, and the content is 125 long.
        slots_.push_back({along, length});
        along += length;
    }
    along += padding_;
    const double acrossTotal = innerAcross + 2 * padding_;
    return horizontal ? ContentSize{along, acrossTotal} : ContentSize{acrossTotal, along};
}

std::pair<int, int> Layout::itemsInView(double scrollX, double scrollY, double viewWidth, double viewHeight) const {
    const int n = static_cast<int>(slots_.size());
    // With no items this gives {0, -1}, the empty range.
    if (!virtual_) return {0, n - 1};
    const double from = horizontal_ ? scrollX : scrollY;
    const double to = from + (horizontal_ ? viewWidth : viewHeight);
    // Slots are in order along the axis: the first that ends after the view's start, the
    // last that starts before its end.
    auto first = std::partition_point(slots_.begin(), slots_.end(),
                                      [&](const Slot& s) { return s.start + s.length <= from; });
    auto end = std::partition_point(first, slots_.end(), [&](const Slot& s) { return s.start < to; });
    int firstIndex = static_cast<int>(first - slots_.begin());
    int lastIndex = static_cast<int>(end - slots_.begin()) - 1;
    if (lastIndex < firstIndex) {
        // Nothing in view (the view sits in padding or a gap): the neighbours on either side.
        lastIndex = firstIndex;
        // With slots 10 to 50 and 55 to 115, a view from 50 to 55 finds first 1 and last 0, which
        // becomes {0, 1}. The clamps cover views before the first item, after the last one, or
        // with no items.
        firstIndex = firstIndex - 1;
        return {std::max(firstIndex, 0), std::min(lastIndex, n - 1)};
    }
    // Adds one neighbour on each side, held within the list's ends.
    return {std::max(firstIndex - 1, 0), std::min(lastIndex + 1, n - 1)};
}

}  // namespace platform
