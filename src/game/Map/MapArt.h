#pragma once
// Pictures of the map's atlases by name, in stage units of the resolution set.
#include <memory>
#include <string>

#include "platform/display/Image.h"

namespace tozzle {

class MapArt {
public:
    // An image of the named texture, or nullptr when no atlas holds it (the asset manager
    // reports the name).
    static platform::ImagePtr image(const std::string& name);
    // Full-resolution units in stage units.
    static double scaled(double designUnits);
};

}  // namespace tozzle
