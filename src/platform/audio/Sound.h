#pragma once
// A sound ready to play on any channel. Loaded from a file or from bytes (WAV, OGG, MP3: the
// decoder goes by the data, not the name). The bytes are kept as they came and decoded into
// the mixer's output format the first time the sound is played or measured: decoded, the
// game's sounds and music would take about ten times their size in memory, most of it for
// music that a run may never reach, and decoding them all held up the start by a tenth of a
// second. Shared: a playing channel keeps its sound alive until it ends or is stopped.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace platform {

class Sound {
public:
    // nullptr when the data is of no kind the mixer decodes (with the reason in `error` when
    // given). Data that looks right but fails to decode makes a sound that stays silent, with
    // a warning when it is first played. Without an audio device nothing can be decoded: the
    // sound loads silent, so look-ups keep working and every play of it gives no channel.
    static std::shared_ptr<Sound> fromBytes(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    static std::shared_ptr<Sound> fromBytes(std::vector<std::uint8_t>&& bytes, std::string* error = nullptr);  // kept, not copied
    static std::shared_ptr<Sound> fromFile(const std::string& path, std::string* error = nullptr);

    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    ~Sound();

    double length() const;                   // milliseconds; 0 for a silent sound
    bool silent() const { return decoded() == nullptr; }

private:
    friend class SoundSystem;
    explicit Sound(std::vector<std::uint8_t> encoded);
    // The decoded samples, decoding them at the first call; null when silent.
    Mix_Chunk* decoded() const;

    mutable std::vector<std::uint8_t> encoded_;  // until decoded
    mutable bool decodeTried_ = false;
    mutable Mix_Chunk* chunk_ = nullptr;         // owned; null when silent
    mutable int frameBytes_ = 0;                 // bytes of one sample frame in the mixer's format
    mutable int frequency_ = 0;                  // sample frames a second
};

}  // namespace platform
