#!/usr/bin/env bash
# Builds the game in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOZZLE_TESTS=OFF -DTOZZLE_BENCH=OFF >/dev/null
cmake --build build/release --target tozzlemoor bundle_link
exec build/release/tozzlemoor "$@"
