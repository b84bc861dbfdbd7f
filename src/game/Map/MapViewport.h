#pragma once
// The world map's viewport arithmetic, apart from any display object so tests can drive it
// from tables: where the page eases to, the double tap, the pinch with its soft limits, the
// per-frame easing and the clamp that keeps the page covering the stage. MapManager feeds it
// the touches and copies the page's frame in and out.
#include <optional>

#include "platform/core/Geometry.h"

namespace tozzle {

// Where the page stands: its position is that of its pivot; its reported size is the page
// image's times its scale, or the size last set.
struct PageFrame {
    double x = 0, y = 0;
    double pivotX = 0, pivotY = 0;
    double scaleX = 1, scaleY = 1;
    double imageWidth = 0, imageHeight = 0;
    double width = 0, height = 0;

    static PageFrame ofImage(double imageWidth, double imageHeight);
    void setScaleX(double s);
    void setScaleY(double s);
    void setWidth(double w);
    void setHeight(double h);
    double left() const { return x - pivotX * scaleX; }
    double top() const { return y - pivotY * scaleY; }
    // A stage point (map manager coordinates) in the page's own coordinates.
    platform::Point toPage(const platform::Point& p) const;
};

class MapViewport {
public:
    static constexpr double SCALE_EASING = 5;
    static constexpr double MOVE_EASING = 10;
    static constexpr double MIN_SCALE = 0.7;
    static constexpr double MAX_SCALE = 1.3;
    static constexpr double DOUBLE_TAP_TIME = 0.4;      // seconds
    static constexpr double DOUBLE_TAP_DISTANCE = 50;   // full-resolution units
    static constexpr double PINCH_START = 5;            // stage units, whatever the resolution set
    static constexpr double PINCH_SOFT_ABOVE = 1.5;     // a pinch beyond the limits goes on slower
    static constexpr double PINCH_SOFT_BELOW = 3;

    double targetX = 0, targetY = 0;
    double targetScale = 1;
    double previousScaleStep = 0;
    bool pinching = false;
    double pinchStartDistance = 0, pinchStartScale = 1;
    double dragStartX = 0, dragStartY = 0;
    std::optional<double> lastReleaseTime;
    platform::Point lastReleasePoint{0, 0};

    // The scale at which the page image just covers the stage.
    static double coverScale(const PageFrame& page, double stageWidth, double stageHeight);
    // The zoom range the page settles in: the limits, raised to the cover scale when that is
    // larger, so the limit and the clamp never pull against each other.
    static double clampScale(double scale, const PageFrame& page, double stageWidth, double stageHeight);
    // A pinch's target from its raw scale: beyond the limits it goes on slower.
    static double softPinchScale(double raw);
    // Away from zero: up when positive, down when negative.
    static double roundAway(double v);

    // One finger down on the page: the drag starts from where the page stands.
    void press(const PageFrame& page);
    // The finger moved from the press point to `at`: where the page eases to.
    void drag(const platform::Point& pressPoint, const platform::Point& at);
    // A one-finger release at stage point `at`; true when it completed a double tap, which
    // zooms about that point.
    bool release(PageFrame& page, double time, const platform::Point& at, double doubleTapDistance);
    // Two fingers at distance d (d0 the event before); `mid` is their midpoint. True while a
    // pinch runs after this event.
    bool pinch(PageFrame& page, double d, double d0, const platform::Point& mid, double divisor);
    // Moves the page's pivot to a stage point without moving anything on the screen.
    void repivot(PageFrame& page, const platform::Point& at);

    // The per-frame easing; true when the page moved (the margin clamp has then run).
    bool step(PageFrame& page, double stageWidth, double stageHeight);
    // Keeps the page covering the stage.
    void clampMargins(PageFrame& page, double stageWidth, double stageHeight);
    // Centres the page on a point of the page, as far as the clamp allows.
    void centreOn(PageFrame& page, const platform::Point& onPage, double stageWidth, double stageHeight);
};

}  // namespace tozzle
