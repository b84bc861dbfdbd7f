/*
 * Builds a whole WAV file in memory, header first and then a sine tone, and can save such bytes to
 * disk for tests that load by path.
 */
#pragma once
// A short mono 16-bit tone as the bytes of a WAV file, for tests that need a real sound.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace testwav {

inline std::vector<std::uint8_t> tone(int milliseconds, int rate = 22050) {
    // The product is taken in 64 bits so that long tones do not overflow; 80 ms at 22050 gives
    // 1764 frames, or 3528 bytes.
    const std::uint32_t frames = static_cast<std::uint32_t>(static_cast<std::int64_t>(rate) * milliseconds / 1000);
    const std::uint32_t dataBytes = frames * 2;
    std::vector<std::uint8_t> out;
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { out.push_back(static_cast<std::uint8_t>(v)); out.push_back(static_cast<std::uint8_t>(v >> 8)); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i])); };
    // The RIFF size leaves out its own first eight bytes: 4 for the WAVE tag, 24 for the format
    // chunk and 8 for the data chunk's header make 36.
    tag("RIFF"); u32(36 + dataBytes); tag("WAVE");
    tag("fmt "); u32(16); u16(1); u16(1); u32(static_cast<std::uint32_t>(rate)); u32(static_cast<std::uint32_t>(rate) * 2); u16(2); u16(16);
    tag("data"); u32(dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(6000 * std::sin(6.283185307 * 440.0 * i / rate))));
    return out;
}

inline void write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testwav
