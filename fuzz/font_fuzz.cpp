// A bitmap font descriptor (text or XML form) and the layout of a text in a box, shrunk to
// fit or not. The first bytes choose the box and the size; the rest is the descriptor.
#include <cstring>

#include "FuzzEnvironment.h"
#include "platform/display/BitmapFont.h"

namespace {

int run(const std::uint8_t* data, std::size_t size) {
    double box[3] = {40, 30, 0};
    const std::size_t head = std::min(size, sizeof box);
    std::memcpy(box, data, head);
    platform::BitmapFont font(nullptr, tozzle::fuzz::text(data + head, size - head));
    for (bool autoScale : {false, true}) {
        platform::TextLayoutOptions options{.width = box[0], .height = box[1], .fontSize = box[2], .autoScale = autoScale};
        (void)font.arrangeChars("Update needed: A new version\nis ready \xC3\xA9 \xFF!", options);
    }
    return 0;
}

const tozzle::fuzz::Register target("font", run);

}  // namespace
