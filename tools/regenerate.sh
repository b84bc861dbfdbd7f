#!/usr/bin/env bash
# Rebuilds the generators and writes everything they make into bundle/ (and the atlas
# contact sheet into docs/). The same sources always give the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
# With the font the art and the bitmap font are drawn with, which only running the
# generators needs.
tools/install-deps.sh fonts-comfortaa
FONT=/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf
BUILD=build/generators
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOZZLE_TESTS=OFF -DTOZZLE_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target locale_gen font_gen sound_gen art_gen level_gen
"$BUILD"/tools/locale_gen tools/locale_gen/texts_en.properties bundle
"$BUILD"/tools/font_gen "$FONT" tools/locale_gen/texts_en.properties bundle
"$BUILD"/tools/sound_gen bundle
"$BUILD"/tools/level_gen bundle
"$BUILD"/tools/art_gen "$FONT" bundle docs/atlases.png
