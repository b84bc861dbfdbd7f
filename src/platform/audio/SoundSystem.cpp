#include "platform/audio/SoundSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/MainQueue.h"
#include "platform/core/PlatformLog.h"

namespace platform {

// What the audio thread knows of one play. It reaches the mixer as the argument of an
// effect registered on the channel before the play starts; the mixer calls the effect's
// done function once the channel finishes (or is halted) and drops the effect, so a play
// is identified by its own state and never by a channel number that may be reused.
struct SoundSystem::PlayState {
    PlayState(int channel, std::uint64_t generation) : channel(channel), generation(generation) {}
    const int channel;
    const std::uint64_t generation;
    std::atomic<std::uint64_t> mixedBytes{0};
    std::atomic<bool> silenced{false};        // stopped by the game: the done function reports nothing
};

// What a mixer channel plays for us; touched on the game thread only.
struct SoundSystem::Slot {
    std::uint64_t generation = 0;             // 0: nothing of ours
    std::unique_ptr<PlayState> state;         // freed only once the mixer has dropped its effect
    std::shared_ptr<const Sound> sound;       // kept alive while its samples may be mixed
    Mix_Chunk* view = nullptr;                // owned: the sound's samples from the start time on
    std::uint32_t passBytes = 0;              // what one pass plays
    double startTime = 0;
    int loops = 0;
};

namespace {
int mixerVolume(double volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME)); }

void applyPan(int channel, double pan) {
    auto side = [](double v) { return static_cast<Uint8>(std::lround(255 * std::clamp(v, 0.0, 1.0))); };
    Mix_SetPanning(channel, side(1 - pan), side(1 + pan));  // centre: both 255, which removes the effect
}
}  // namespace

SoundSystem& SoundSystem::getInstance() {
    static SoundSystem system;
    return system;
}

SoundSystem::SoundSystem() = default;
SoundSystem::~SoundSystem() { close(); }

bool SoundSystem::open() { return open(Options{}); }

bool SoundSystem::open(const Options& options) {
    if (open_) return true;
    auto fail = [this](const char* what) {
        if (!failureLogged_) PlatformLog::warning(std::string("Audio unavailable: ") + what + ": " + SDL_GetError());
        failureLogged_ = true;
        return false;
    };
    if (!driverUp_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("no audio driver");
        driverUp_ = true;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);  // a decoder that is missing only fails its own files
    if (Mix_OpenAudio(options.frequency, AUDIO_S16SYS, options.outputChannels, options.bufferFrames) != 0) {
        // The driver stays up: shutting it down joins its device-watch thread, which on a
        // machine without a sound card first sleeps out a tenth of a second.
        Mix_Quit();
        return fail("cannot open the device");
    }
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency_, &format, &channels);
    frameBytes_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    int count = Mix_AllocateChannels(std::max(1, options.mixChannels));
    slots_.clear();
    for (int i = 0; i < count; ++i) slots_.push_back(std::make_unique<Slot>());
    Mix_MasterVolume(muted_ ? 0 : MIX_MAX_VOLUME);
    open_ = true;
    failureLogged_ = false;
    return true;
}

void SoundSystem::close() {
    if (!open_) {
        if (driverUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        driverUp_ = false;
        return;
    }
    for (auto& slot : slots_)
        if (slot->state) slot->state->silenced = true;  // closing reports no completions
    Mix_HaltChannel(-1);                      // the mixer drops every effect, and with it our states
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i) release(i);
    Mix_CloseAudio();
    slots_.clear();
    playing_.clear();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = driverUp_ = false;
}

int SoundSystem::idleChannel() const {
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i)
        if (!Mix_Playing(i)) return i;
    return -1;
}

std::shared_ptr<SoundChannel> SoundSystem::play(const std::shared_ptr<const Sound>& sound, double startTime, int loops,
                                                double volume, double pan) {
    if (!open_ || !sound || sound->silent()) return nullptr;
    int channel = idleChannel();
    if (channel < 0) return nullptr;

    Mix_Chunk* chunk = sound->chunk_;
    Mix_Chunk* view = nullptr;
    std::uint32_t skip = 0;
    if (startTime > 0) {
        auto frames = static_cast<std::uint64_t>(startTime * sound->frequency_ / 1000.0);
        std::uint64_t bytes = frames * sound->frameBytes_;
        if (bytes >= chunk->alen) return nullptr;
        skip = static_cast<std::uint32_t>(bytes);
        view = Mix_QuickLoad_RAW(chunk->abuf + skip, chunk->alen - skip);
        if (!view) return nullptr;
        chunk = view;
    }
    loops = std::max(0, loops);
    volume = std::clamp(volume, 0.0, 1.0);
    pan = std::clamp(pan, -1.0, 1.0);

    // Everything is set on the idle channel before it starts, so no sample of this play is
    // mixed at the wrong volume or before its state is there to count and report it.
    // Registering takes the mixer's lock: should the channel's previous play be finishing
    // right now, its effect (and so its state) is gone by the time this returns.
    std::uint64_t generation = nextGeneration_++;
    auto state = std::make_unique<PlayState>(channel, generation);
    Mix_Volume(channel, mixerVolume(volume));
    bool started = Mix_RegisterEffect(channel, &SoundSystem::countMixedBytes, &SoundSystem::onPlayDone, state.get()) != 0;
    if (started) {
        if (pan != 0) applyPan(channel, pan);
        started = Mix_PlayChannel(channel, chunk, loops) == channel;
        if (!started) {
            state->silenced = true;
            Mix_UnregisterAllEffects(channel);
        }
    }
    if (!started) {
        if (view) Mix_FreeChunk(view);
        return nullptr;
    }

    release(channel);                         // the channel's previous play, finished
    Slot& slot = *slots_[channel];
    slot.generation = generation;
    slot.state = std::move(state);
    slot.sound = sound;
    slot.view = view;
    slot.passBytes = chunk->alen;
    slot.startTime = 1000.0 * (skip / sound->frameBytes_) / sound->frequency_;
    slot.loops = loops;

    auto handle = std::shared_ptr<SoundChannel>(new SoundChannel(*this, channel, generation, volume, pan));
    handle->end_ = sound->length();
    handle->lastPosition_ = slot.startTime;
    playing_[generation] = handle;
    return handle;
}

void SoundSystem::complete(int channel, std::uint64_t generation) {
    auto it = playing_.find(generation);
    if (it == playing_.end()) return;         // stopped in the meantime, or the system closed
    std::shared_ptr<SoundChannel> handle = it->second.lock();
    playing_.erase(it);
    // The slot may already hold a newer play that the mixer gave the idle channel.
    if (channel < static_cast<int>(slots_.size()) && slots_[channel]->generation == generation) release(channel);
    if (!handle) return;
    handle->lastPosition_ = handle->end_;
    auto onComplete = handle->onComplete_;    // the callback may replace itself or start new sounds
    if (onComplete) onComplete();
}

void SoundSystem::setMuted(bool muted) {
    muted_ = muted;
    if (open_) Mix_MasterVolume(muted_ ? 0 : MIX_MAX_VOLUME);
}

void SoundSystem::countMixedBytes(int, void*, int length, void* state) {
    static_cast<PlayState*>(state)->mixedBytes += static_cast<std::uint64_t>(length);
}

void SoundSystem::onPlayDone(int, void* state) {
    auto* play = static_cast<PlayState*>(state);
    if (play->silenced) return;
    int channel = play->channel;
    std::uint64_t generation = play->generation;
    MainQueue::instance().post([channel, generation] { SoundSystem::getInstance().complete(channel, generation); });
}

bool SoundSystem::isCurrent(int channel, std::uint64_t generation) const {
    return open_ && channel >= 0 && channel < static_cast<int>(slots_.size()) && slots_[channel]->generation == generation;
}

void SoundSystem::setVolume(int channel, std::uint64_t generation, double volume) {
    if (isCurrent(channel, generation)) Mix_Volume(channel, mixerVolume(volume));
}

void SoundSystem::setPan(int channel, std::uint64_t generation, double pan) {
    if (isCurrent(channel, generation)) applyPan(channel, pan);
}

double SoundSystem::position(int channel, std::uint64_t generation) const {
    if (!isCurrent(channel, generation)) return 0;
    const Slot& slot = *slots_[channel];
    if (slot.passBytes == 0 || frameBytes_ == 0) return slot.startTime;
    std::uint64_t mixed = slot.state->mixedBytes.load();
    std::uint64_t total = static_cast<std::uint64_t>(slot.passBytes) * (static_cast<std::uint64_t>(slot.loops) + 1);
    std::uint64_t into = mixed >= total ? slot.passBytes : mixed % slot.passBytes;
    return slot.startTime + 1000.0 * static_cast<double>(into / frameBytes_) / frequency_;
}

void SoundSystem::stop(int channel, std::uint64_t generation) {
    if (!isCurrent(channel, generation)) return;
    slots_[channel]->state->silenced = true;  // so the halt reports no completion
    Mix_HaltChannel(channel);                 // a channel that already finished is left as it is
    release(channel);
    playing_.erase(generation);
}

void SoundSystem::release(int channel) {
    Slot& slot = *slots_[channel];
    slot.generation = 0;
    slot.state.reset();
    if (slot.view) Mix_FreeChunk(slot.view);
    slot.view = nullptr;
    slot.sound.reset();
    slot.passBytes = 0;
}

}  // namespace platform
