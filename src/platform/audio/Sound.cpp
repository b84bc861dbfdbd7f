/*
 * Checks and stores encoded audio, then decodes it with SDL_mixer on first use. The factories all
 * end in the vector form of fromBytes(), and decoded() later turns the bytes into a chunk, trying
 * at most once. length() and silent() go through decoded(), so either can trigger the decoding.
 */
#include "platform/audio/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/audio/SoundSystem.h"
#include "platform/core/PlatformLog.h"

namespace platform {

namespace {

// Whether the bytes begin the way a WAV, OGG or MP3 file does.
bool looksLikeSound(std::span<const std::uint8_t> b) {
    auto at = [&](std::size_t offset, const char* tag) {
        const std::size_t n = std::strlen(tag);
        return b.size() >= offset + n && std::memcmp(b.data() + offset, tag, n) == 0;
    };
    if (at(0, "RIFF") && at(8, "WAVE")) return true;
    if (at(0, "OggS") || at(0, "ID3")) return true;
    // Eleven set bits mark the frame: 0xFF 0xFB passes, since 0xFB & 0xE0 is 0xE0.
    return b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0;  // an MPEG audio frame
}

}  // namespace

Sound::Sound(std::vector<std::uint8_t> encoded) : encoded_(std::move(encoded)) {
    decodeTried_ = encoded_.empty();
}

Sound::~Sound() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

Mix_Chunk* Sound::decoded() const {
    if (decodeTried_) return chunk_;
    if (!SoundSystem::getInstance().available()) return nullptr;  // kept for a device that opens later
    // Set before the attempt, so a failure is neither retried nor logged again.
    decodeTried_ = true;
    // The local has to last through the load, which reads from it; the encoded data is freed on
    // return.
    std::vector<std::uint8_t> bytes = std::move(encoded_);
    encoded_ = {};
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    chunk_ = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk_) {
        PlatformLog::warning(std::string("A sound could not be decoded and stays silent: ") + Mix_GetError());
        return nullptr;
    }
    int channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency_, &format, &channels);
    frameBytes_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    return chunk_;
}

std::shared_ptr<Sound> Sound::fromBytes(std::span<const std::uint8_t> bytes, std::string* error) {
    return fromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), error);
}

std::shared_ptr<Sound> Sound::fromBytes(std::vector<std::uint8_t>&& bytes, std::string* error) {
    // The bytes are neither checked nor kept here, and an empty sound counts as already tried, so
    // it stays silent.
    if (!SoundSystem::getInstance().available()) return std::shared_ptr<Sound>(new Sound({}));
    if (!looksLikeSound(bytes)) {
        if (error) *error = "not WAV, OGG or MP3 data";
        return nullptr;
    }
    return std::shared_ptr<Sound>(new Sound(std::move(bytes)));
}

std::shared_ptr<Sound> Sound::fromFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return nullptr;
    }
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return fromBytes(std::move(bytes), error);
}

double Sound::length() const {
    Mix_Chunk* chunk = decoded();
    if (!chunk || frameBytes_ == 0 || frequency_ == 0) return 0;
    // In 16-bit stereo frameBytes_ is 4, so 176400 bytes are 44100 frames, or 1000 ms at 44100 Hz.
    return 1000.0 * (chunk->alen / frameBytes_) / frequency_;
}

}  // namespace platform
