#pragma once
// A number drawn with digit pictures: one image per decimal digit, named by a prefix and the
// digit ("com/num1/" and "7"), laid left to right in one sprite whose pivot is its centre.
// The sprite takes no touches.
#include <memory>
#include <string>

#include "platform/display/Sprite.h"

namespace tozzle {

class DigitImages {
public:
    // The whole part of `value` kept to 0..cap (not a number shows 0).
    static long long clamped(double value, long long cap);
    static std::shared_ptr<platform::Sprite> make(const std::string& prefix, long long value);
};

}  // namespace tozzle
