// A map page configuration file read as the world map reads it: the page is built from it
// (level buttons, locks, anchors) and disposed, with no player logged in.
#include "FuzzEnvironment.h"
#include "game/Map/MapPage.h"

namespace {

int run(const std::uint8_t* data, std::size_t size) {
    tozzle::fuzz::setUp();
    if (!tozzle::fuzz::loadAsset("map_config_XML", "xml", tozzle::fuzz::text(data, size))) return 0;
    auto page = std::make_shared<tozzle::MapPage>(0);
    page->dispose();
    return 0;
}

const tozzle::fuzz::Register target("map", run);

}  // namespace
