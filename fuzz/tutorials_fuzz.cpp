// A tutorials file loaded as the game loads it, and the look-ups of the steps a level may
// name. (Building a step's display needs a running board and its art; the board's tests
// cover that.)
#include "FuzzEnvironment.h"
#include "game/Common/Tutorials/TurorialControl.h"

namespace {

int run(const std::uint8_t* data, std::size_t size) {
    tozzle::fuzz::setUp();
    if (!tozzle::fuzz::loadAsset("tutorial_XML", "xml", tozzle::fuzz::text(data, size))) return 0;
    for (int id = -1; id <= 40; ++id) {
        if (tozzle::TurorialControl::hasStep(id)) (void)tozzle::TurorialControl::isAreaStep(id);
    }
    return 0;
}

const tozzle::fuzz::Register target("tutorials", run);

}  // namespace
