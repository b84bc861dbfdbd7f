#pragma once
// Placing helpers of the popups: design units to stage units, and putting an item by its
// drawn bounds (whatever its pivot) into its parent's space.
#include "game/Common/Configs/AppConfig.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"

namespace tozzle::popup {

inline double units(double designUnits) { return AppConfig::resourceSize().scaleFactorMultiplier(designUnits); }

// The item's drawn bounds in its parent's space (scale and rotation included), as if it
// stood at (0, 0).
inline platform::Rectangle ownBounds(const platform::DisplayObject& item) {
    if (const auto* parent = item.parent()) {
        const auto b = item.getBounds(parent);
        return {b.x - item.x(), b.y - item.y(), b.width, b.height};
    }
    const auto b = item.getBounds(&item);
    return {b.x * item.scaleX(), b.y * item.scaleY(), b.width * item.scaleX(), b.height * item.scaleY()};
}
// Its horizontal centre at x, its top edge at top.
inline void placeCentreTop(platform::DisplayObject& item, double x, double top) {
    const auto b = ownBounds(item);
    item.setPosition(x - b.x - b.width / 2, top - b.y);
}
// Its left edge at left, its vertical centre at y.
inline void placeLeftMiddle(platform::DisplayObject& item, double left, double y) {
    const auto b = ownBounds(item);
    item.setPosition(left - b.x, y - b.y - b.height / 2);
}
// Its right edge at right, its vertical centre at y.
inline void placeRightMiddle(platform::DisplayObject& item, double right, double y) {
    const auto b = ownBounds(item);
    item.setPosition(right - b.x - b.width, y - b.y - b.height / 2);
}
// The bottom edge of its drawn bounds in its parent's space.
inline double bottomOf(const platform::DisplayObject& item) {
    const auto b = ownBounds(item);
    return item.y() + b.y + b.height;
}

}  // namespace tozzle::popup
