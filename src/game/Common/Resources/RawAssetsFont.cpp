/*
 * Lists both font files by fixed paths, so the resolution key plays no part here.
 */
#include "game/Common/Resources/RawAssetsFont.h"

namespace tozzle {

RawAssets::List RawAssetsFont::entries() {
    RawAssets::List list;
    RawAssets::file(list, "tozzle_font", "fonts/tozzle_font.png");
    RawAssets::file(list, "tozzle_fontFNT", "fonts/tozzle_font.fnt");
    return list;
}

}  // namespace tozzle
