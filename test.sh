#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test,
# then fuzzes every parser for a few seconds. The libraries are shared in this build: linked
# statically, each test program carried its own instrumented copy of the game (8 GB in all).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOZZLE_SANITIZE=ON -DBUILD_SHARED_LIBS=ON >/dev/null
cmake --build build/asan
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
ctest --test-dir build/asan --output-on-failure --timeout 900 -j "$(nproc)"
# The fuzz targets, each fuzzed for a few seconds, where clang's libFuzzer is installed.
if command -v clang++ >/dev/null 2>&1; then
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTOZZLE_FUZZ=ON -DTOZZLE_TESTS=OFF -DTOZZLE_BENCH=OFF -DTOZZLE_TOOLS=OFF >/dev/null
  cmake --build build/fuzz
  ctest --test-dir build/fuzz --output-on-failure --timeout 120 -j "$(nproc)"
fi
