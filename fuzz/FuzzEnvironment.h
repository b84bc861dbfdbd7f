#pragma once
// What every fuzz target needs around the game's parsers: a storage folder of its own in the
// temporary folder, a device persona and the game's configuration, made once per process;
// and outside files handed to the game the way it reads them, through its asset manager.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tozzle::fuzz {

// A fuzz target: one outside input handed to the game's entry point for it. Each registers
// under the name of its input; one program holds them all and runs the one it is asked for.
using Target = int (*)(const std::uint8_t* data, std::size_t size);
struct Register {
    Register(const char* name, Target target);
};
Target find(std::string_view name);  // nullptr for a name no target has

// Once per process; later calls do nothing.
void setUp();

// The bytes as one asset file named `name` with the extension `extension` ("xml",
// "properties", ...), loaded through the game's asset manager; false when it refused it.
bool loadAsset(const std::string& name, const std::string& extension, std::string_view bytes);

// The bytes in a file of the storage folder, for parsers that read a path.
std::string writeFile(const std::string& name, std::string_view bytes);

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace tozzle::fuzz
