// Runs one fuzz target over files and folders of inputs without libFuzzer, so the ordinary
// build replays the seeds and every kept crash: replay <target> <file or folder>...
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzEnvironment.h"

namespace {

void replay(tozzle::fuzz::Target target, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    const tozzle::fuzz::Target target = argc > 1 ? tozzle::fuzz::find(argv[1]) : nullptr;
    if (!target) {
        std::fprintf(stderr, "usage: replay <target> <file or folder>...\n");
        return 2;
    }
    int count = 0;
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path path = argv[i];
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
                if (entry.is_regular_file()) replay(target, entry.path()), ++count;
        } else if (std::filesystem::is_regular_file(path)) {
            replay(target, path), ++count;
        }
    }
    std::printf("%s: replayed %d input(s)\n", argv[1], count);
    return count > 0 ? 0 : 1;  // a renamed or misspelt seed folder must not pass unseen
}
