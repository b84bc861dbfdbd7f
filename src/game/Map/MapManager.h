#pragma once
// The world map at the bottom of the root. For now an empty container with its level-touch
// event type; the map issue builds the map itself.
#include <memory>

#include "platform/display/Sprite.h"

namespace tozzle {

class MapManager : public platform::Sprite {
public:
    static constexpr const char* TOUCH_ON_LEVEL = "touch_on_level";

    static std::shared_ptr<MapManager> getInstance();
    static void reset();  // tests
    MapManager();
};

}  // namespace tozzle
