#include "platform/audio/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/SoundSystem.h"

namespace platform {

Sound::Sound(Mix_Chunk* chunk) : chunk_(chunk) {
    if (!chunk_) return;
    int channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency_, &format, &channels);
    frameBytes_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
}

Sound::~Sound() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

std::shared_ptr<Sound> Sound::fromBytes(std::span<const std::uint8_t> bytes, std::string* error) {
    if (!SoundSystem::getInstance().available()) return std::shared_ptr<Sound>(new Sound(nullptr));
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        if (error) *error = Mix_GetError();
        return nullptr;
    }
    return std::shared_ptr<Sound>(new Sound(chunk));
}

std::shared_ptr<Sound> Sound::fromFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return nullptr;
    }
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return fromBytes(bytes, error);
}

double Sound::length() const {
    if (!chunk_ || frameBytes_ == 0 || frequency_ == 0) return 0;
    return 1000.0 * (chunk_->alen / frameBytes_) / frequency_;
}

}  // namespace platform
