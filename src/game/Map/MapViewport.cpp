/*
 * Turns drags, double taps and pinches into a target position and scale, and eases a page frame
 * towards them one step per frame. step moves the frame, then clampMargins corrects frame and
 * targets together so that they do not pull against each other. Zooms turn about the pivot, which
 * repivot first moves to the fingers. press has to come before drag, and the owner has to clear
 * the pinching flag, since nothing here does.
 */
#include "game/Map/MapViewport.h"

#include <algorithm>
#include <cmath>

namespace tozzle {

PageFrame PageFrame::ofImage(double imageWidth, double imageHeight) {
    PageFrame f;
    f.imageWidth = imageWidth;
    f.imageHeight = imageHeight;
    f.width = imageWidth;
    f.height = imageHeight;
    return f;
}

void PageFrame::setScaleX(double s) {
    scaleX = s;
    width = imageWidth * s;
}

void PageFrame::setScaleY(double s) {
    scaleY = s;
    height = imageHeight * s;
}

void PageFrame::setWidth(double w) {
    width = w;
    // With no image the scale stays as it was, which avoids a division by 0.
    if (imageWidth > 0) scaleX = w / imageWidth;
}

void PageFrame::setHeight(double h) {
    height = h;
    if (imageHeight > 0) scaleY = h / imageHeight;
}

// With x 100, scale 0.5 and pivot 20, stage 150 is (150 - 100) / 0.5 + 20 = 120 on the page. The
// scales must not be 0.
platform::Point PageFrame::toPage(const platform::Point& p) const {
    return {(p.x - x) / scaleX + pivotX, (p.y - y) / scaleY + pivotY};
}

double MapViewport::coverScale(const PageFrame& page, double stageWidth, double stageHeight) {
    if (page.imageWidth <= 0 || page.imageHeight <= 0) return 0;
    return std::max(stageWidth / page.imageWidth, stageHeight / page.imageHeight);
}

double MapViewport::clampScale(double scale, const PageFrame& page, double stageWidth, double stageHeight) {
    const double cover = coverScale(page, stageWidth, stageHeight);
    // Raising both ends keeps the lower from passing the upper, as std::clamp requires. A 1000 by
    // 800 image on a 1500 by 800 stage covers at 1.5, so only 1.5 is left.
    return std::clamp(scale, std::max(MIN_SCALE, cover), std::max(MAX_SCALE, cover));
}

// Only the excess is divided, so nothing jumps at a limit: 1.6 gives 1.3 + 0.3 / 1.5 = 1.5, and
// 0.4 gives 0.7 - 0.3 / 3 = 0.6.
double MapViewport::softPinchScale(double raw) {
    if (raw > MAX_SCALE) return MAX_SCALE + (raw - MAX_SCALE) / PINCH_SOFT_ABOVE;
    if (raw < MIN_SCALE) return MIN_SCALE - (MIN_SCALE - raw) / PINCH_SOFT_BELOW;
    return raw;
}

double MapViewport::roundAway(double v) { return v > 0 ? std::ceil(v) : std::floor(v); }

void MapViewport::press(const PageFrame& page) {
    dragStartX = page.x;
    dragStartY = page.y;
}

void MapViewport::drag(const platform::Point& pressPoint, const platform::Point& at) {
    // Counted from the drag's start, so roundings do not add up from event to event.
    targetX = std::floor(dragStartX - (pressPoint.x - at.x));
    targetY = std::floor(dragStartY - (pressPoint.y - at.y));
}

bool MapViewport::release(PageFrame& page, double time, const platform::Point& at, double doubleTapDistance) {
    const bool quick = lastReleaseTime && time - *lastReleaseTime < DOUBLE_TAP_TIME;
    if (quick && std::hypot(at.x - lastReleasePoint.x, at.y - lastReleasePoint.y) < doubleTapDistance) {
        targetScale = targetScale > 1 ? MIN_SCALE : MAX_SCALE;
        repivot(page, at);
        // A third tap starts a new pair.
        lastReleaseTime = 0;
        lastReleasePoint.x = -10000;
        return true;
    }
    lastReleaseTime = time;
    lastReleasePoint = at;
    return false;
}

bool MapViewport::pinch(PageFrame& page, double d, double d0, const platform::Point& mid, double divisor) {
    // The event that passes the threshold only records the start; scaling begins with the next.
    // From distance 200 at scale 1 with divisor 400, distance 300 gives 1 + 100 / 400 = 1.25.
    if (pinching) {
        targetScale = softPinchScale(pinchStartScale - (pinchStartDistance - d) / divisor);
    } else if (std::abs(d - d0) > PINCH_START) {
        pinching = true;
        pinchStartDistance = d;
        pinchStartScale = page.scaleX;
        repivot(page, mid);
    }
    return pinching;
}

void MapViewport::repivot(PageFrame& page, const platform::Point& at) {
    const platform::Point onPage = page.toPage(at);
    const double x0 = page.x, y0 = page.y;
    // As though the pivot were 0, then onto the new pivot: nothing moves on the screen.
    page.x = page.left();
    page.y = page.top();
    page.pivotX = onPage.x;
    page.pivotY = onPage.y;
    page.x += page.pivotX * page.scaleX;
    page.y += page.pivotY * page.scaleY;
    // The target shifts with the position, so the way left to ease stays the same but for the
    // floor.
    targetX = std::floor(targetX + (page.x - x0));
    targetY = std::floor(targetY + (page.y - y0));
}

bool MapViewport::step(PageFrame& page, double stageWidth, double stageHeight) {
    if (!pinching) targetScale = clampScale(targetScale, page, stageWidth, stageHeight);
    bool moving = false;
    if (page.scaleX != targetScale) {
        const double scaleStep = (targetScale - page.scaleX) / SCALE_EASING;
        // Flooring the size can eat a whole step: a 1000-wide image at 1.297 bound for 1.3 reaches
        // 1297.6 and falls back to 1297. An unchanged step shows this, and the page is put on the
        // target.
        if (std::abs(page.scaleX - targetScale) < 0.001 || std::abs(scaleStep - previousScaleStep) < 0.0000001) {
            page.setScaleX(targetScale);
            page.setScaleY(targetScale);
            page.setWidth(std::floor(page.width));
            page.setHeight(std::floor(page.height));
            if (!pinching) {
                // The floored size may leave the scale just under the range, so it is clamped
                // again and set unfloored. Both branches end with target and scale equal, which
                // stops the zoom.
                targetScale = clampScale(page.scaleX, page, stageWidth, stageHeight);
                if (targetScale != page.scaleX) {
                    page.setScaleX(targetScale);
                    page.setScaleY(targetScale);
                }
            } else {
                targetScale = page.scaleX;
            }
        } else {
            page.setScaleX(page.scaleX + scaleStep);
            page.setScaleY(page.scaleY + scaleStep);
            page.setWidth(std::floor(page.width));
            page.setHeight(std::floor(page.height));
            page.x = std::floor(page.x);
            page.y = std::floor(page.y);
        }
        previousScaleStep = scaleStep;
        moving = true;
    }
    auto ease = [&moving](double& value, double target) {
        if (value == target) return;
        // Rounding away from zero moves at least one unit, so the ease cannot stall: 25 to go
        // gives 2.5, taken as 3.
        value = std::abs(target - value) > 1 ? value + roundAway((target - value) / MOVE_EASING) : target;
        moving = true;
    };
    ease(page.x, targetX);
    ease(page.y, targetY);
    if (moving) clampMargins(page, stageWidth, stageHeight);
    return moving;
}

void MapViewport::clampMargins(PageFrame& page, double stageWidth, double stageHeight) {
    // Each repair grows both sides: 1000 by 500 at 0.7 on an 800 by 600 stage goes from 700 by 350
    // to 800 by 400, then to 1200 by 600.
    if (page.width < stageWidth) {
        page.setWidth(stageWidth);
        page.scaleY = page.scaleX;
        page.height = page.imageHeight * page.scaleY;
        targetScale = page.scaleX;
        page.setHeight(std::floor(page.height));
    }
    if (page.height < stageHeight) {
        page.setHeight(stageHeight);
        page.scaleX = page.scaleY;
        page.width = page.imageWidth * page.scaleX;
        targetScale = page.scaleY;
        page.setWidth(std::floor(page.width));
    }
    // Whole units, rounded towards covering: with a pivot the edge can stand at a fraction,
    // and rounding away from zero would open a sliver of the stage there.
    auto clampAxis = [](double& pos, double& target, double edge, double size, double stageSize) {
        // Relies on the size covering the stage already. Position 30.4 with edge 10.2 becomes 20,
        // leaving the edge at -0.2.
        if (edge > 0) pos = std::floor(pos - edge);
        else if (size + edge < stageSize) pos = std::ceil(pos + stageSize - (size + edge));
        else return;
        target = pos;
    };
    clampAxis(page.x, targetX, page.left(), page.width, stageWidth);
    clampAxis(page.y, targetY, page.top(), page.height, stageHeight);
}

void MapViewport::centreOn(PageFrame& page, const platform::Point& onPage, double stageWidth, double stageHeight) {
    page.setScaleX(targetScale);
    page.setScaleY(targetScale);
    // Target and position are set alike, so the page jumps there without easing. For stage 800,
    // point 300, pivot 100 and scale 1, x is 200 and the point lands at 400.
    page.x = targetX = stageWidth * 0.5 - (onPage.x - page.pivotX) * page.scaleX;
    page.y = targetY = stageHeight * 0.5 - (onPage.y - page.pivotY) * page.scaleY;
    clampMargins(page, stageWidth, stageHeight);
}

}  // namespace tozzle
