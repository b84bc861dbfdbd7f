// The libFuzzer entry: TOZZLE_FUZZ_TARGET names the target this run fuzzes.
#include <cstdio>
#include <cstdlib>

#include "FuzzEnvironment.h"

namespace {
tozzle::fuzz::Target chosen = nullptr;
}

// libFuzzer calls this once before the first input, so a missing or unknown name ends the process
// with status 2 here and chosen is never called while null.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* name = std::getenv("TOZZLE_FUZZ_TARGET");
    chosen = name ? tozzle::fuzz::find(name) : nullptr;
    if (!chosen) {
        std::fprintf(stderr, "TOZZLE_FUZZ_TARGET must name a fuzz target (level, replies, ...)\n");
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return chosen(data, size); }
