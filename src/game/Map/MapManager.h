#pragma once
// The world map at the bottom of the root. For now an empty container with its level-touch
// event type and the page call the scene flow makes; the map issue builds the map itself.
#include <memory>

#include "platform/display/Sprite.h"

namespace tozzle {

class MapManager : public platform::Sprite {
public:
    static constexpr const char* TOUCH_ON_LEVEL = "touch_on_level";

    static std::shared_ptr<MapManager> getInstance();
    static void reset();  // tests
    MapManager();

    // Frees the map page that is built; nothing while the map has none.
    void disposeCurrentPage();
};

}  // namespace tozzle
