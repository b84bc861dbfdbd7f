// A settings file beside the application.
#include "FuzzEnvironment.h"
#include "platform/runtime/Settings.h"

namespace {

int run(const std::uint8_t* data, std::size_t size) {
    // The loader takes a path, so the bytes become a file first; each input overwrites the one
    // before it.
    const auto settings = platform::Settings::loadFile(tozzle::fuzz::writeFile("settings.json", tozzle::fuzz::text(data, size)));
    (void)settings.describe();
    return 0;
}

const tozzle::fuzz::Register target("settings", run);

}  // namespace
