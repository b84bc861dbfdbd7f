/*
 * Defines the shared art sizes and the conversion from design units to stage units.
 */
#include "game/Common/Configs/ResourceSize.h"

#include <cmath>

namespace tozzle {

const ResourceSize ResourceSize::HD("HD", 2048, 1536, 1);
const ResourceSize ResourceSize::SD("SD", 1024, 768, 0.5);
const ResourceSize ResourceSize::WEB("WEB", 867, 650, 0.423178);

ResourceSize::ResourceSize(std::string key, double width, double height, double scaleFactor)
    : key_(std::move(key)), width_(width), height_(height), scaleFactor_(scaleFactor) {}

// With SD's factor 0.5, 25 becomes 12.5 and then 12, and -25 becomes -12.
int ResourceSize::scaleFactorMultiplier(double n) const { return static_cast<int>(std::trunc(scaleFactor_ * n)); }

}  // namespace tozzle
