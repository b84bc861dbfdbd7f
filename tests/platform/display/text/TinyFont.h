#pragma once
// The hand-written test font under fixtures/text: native size 10, line height 12, base 9,
// a 32 x 16 page. Glyphs (x offset, y offset, width x height, advance):
//   ' ' 0, 0, 0 x 0, 4     '?' 0, 1, 6 x 10, 7     'A' 0, 1, 8 x 10, 9
//   'B' 1, 1, 8 x 10, 10   'é' 0, -1, 8 x 12, 9
// and one kerning pair: "AB" -2.
#include <fstream>
#include <sstream>
#include <string>

#include "platform/display/BitmapFont.h"

namespace platform::test {

inline std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(TOZZLE_FIXTURES_DIR) + "/text/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline BitmapFontPtr tinyFont(TexturePtr page = nullptr, const std::string& file = "tiny.fnt") {
    return std::make_shared<BitmapFont>(std::move(page), readFixture(file));
}

}  // namespace platform::test
