#pragma once
// A display object with a size and nothing to draw, for tests of layout, hits and touches.
#include "platform/display/DisplayObject.h"

namespace platform::test {

class Box : public DisplayObject {
public:
    Box(double w, double h) : w_(w), h_(h) {}
    Rectangle getBounds(const DisplayObject* targetSpace) const override {
        return getTransformationMatrix(targetSpace).transformRect({0, 0, w_, h_});
    }

private:
    double w_, h_;
};

}  // namespace platform::test
