// HTML entities both ways: decoding what was encoded gives the text back.
#include <cstdlib>

#include "FuzzEnvironment.h"
#include "game/com/HtmlEntities.h"

namespace {

int run(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = tozzle::fuzz::text(data, size);
    (void)tozzle::HtmlEntities::decode(text);
    if (tozzle::HtmlEntities::decode(tozzle::HtmlEntities::encode(text)) != text) std::abort();
    return 0;
}

const tozzle::fuzz::Register target("html", run);

}  // namespace
