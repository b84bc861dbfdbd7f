// A locale file loaded as the game loads it, and texts looked up with and without arguments.
#include "FuzzEnvironment.h"
#include "game/Services/Locale.h"

namespace {

int run(const std::uint8_t* data, std::size_t size) {
    tozzle::fuzz::setUp();
    tozzle::Locale::reset();
    if (!tozzle::fuzz::loadAsset("en_locale", "properties", tozzle::fuzz::text(data, size))) return 0;
    for (const char* key : {"pop_EnterLevel/title", "notif_force_update/lb_msg", "", "{", "}}", "a/b=c"})
        (void)tozzle::Locale::getText(key, {{"1"}, {"two"}, {"{0}"}});
    // A key taken from the file itself.
    const std::string_view text = tozzle::fuzz::text(data, size);
    if (auto open = text.find("{{"); open != std::string_view::npos)
        if (auto close = text.find("}}", open); close != std::string_view::npos)
            (void)tozzle::Locale::getText(std::string(text.substr(open + 2, close - open - 2)));
    return 0;
}

const tozzle::fuzz::Register target("locale", run);

}  // namespace
