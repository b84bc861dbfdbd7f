#pragma once
// A sound decoded into the mixer's output format, ready to play on any channel.
// Loaded from a file or from bytes (WAV, OGG, MP3: the decoder goes by the data, not the
// name). Shared: a playing channel keeps its sound alive until it ends or is stopped.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct Mix_Chunk;

namespace platform {

class Sound {
public:
    // nullptr when the data cannot be decoded (with the reason in `error` when given).
    // Without an audio device nothing can be decoded: the sound loads silent, so look-ups
    // keep working and every play of it gives no channel.
    static std::shared_ptr<Sound> fromBytes(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    static std::shared_ptr<Sound> fromFile(const std::string& path, std::string* error = nullptr);

    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    ~Sound();

    double length() const;                   // milliseconds; 0 for a silent sound
    bool silent() const { return chunk_ == nullptr; }

private:
    friend class SoundSystem;
    explicit Sound(Mix_Chunk* chunk);

    Mix_Chunk* chunk_ = nullptr;              // owned; null when silent
    int frameBytes_ = 0;                      // bytes of one sample frame in the mixer's format
    int frequency_ = 0;                       // sample frames a second
};

}  // namespace platform
