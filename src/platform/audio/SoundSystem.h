#pragma once
// The audio device and the mixer channels on SDL2_mixer, opened once by the application.
//
// When the device cannot be opened, audio is silently unavailable: the failure is logged
// once, sounds load silent and every play gives no channel.
//
// The mixer reports finished channels on its own thread; those reports go through the
// MainQueue, so completion callbacks run on the game thread when the frame loop drains it.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"

namespace platform {

class SoundSystem {
public:
    struct Options {
        int frequency = 44100;
        int outputChannels = 2;               // stereo
        int bufferFrames = 1024;
        int mixChannels = 32;                 // sounds that can play at once
    };

    static SoundSystem& getInstance();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // false when no device could be had (logged). Opening an open system does nothing.
    bool open();                              // with the default options
    bool open(const Options& options);
    // Halts every channel (without completion reports) and releases the device.
    void close();
    bool available() const { return open_; }

    // Starts `sound` `startTime` ms into it, looping back to that point `loops` more times.
    // nullptr when there is no device, the sound is silent or too short for the start time,
    // or no mixer channel is free.
    std::shared_ptr<SoundChannel> play(const std::shared_ptr<const Sound>& sound, double startTime = 0, int loops = 0,
                                       double volume = 1, double pan = 0);

    // Silences everything (the application went to the background) without touching the
    // channels' own volumes. Kept across open and close.
    void setMuted(bool muted);
    bool muted() const { return muted_; }

private:
    friend class SoundChannel;
    struct Slot;                              // per mixer channel, the game thread's
    struct PlayState;                         // per play, shared with the audio thread

    SoundSystem();
    ~SoundSystem();

    static void countMixedBytes(int channel, void* stream, int length, void* state);  // audio thread
    static void onPlayDone(int channel, void* state);   // audio thread, or inside a halt
    int idleChannel() const;

    bool isCurrent(int channel, std::uint64_t generation) const;
    void setVolume(int channel, std::uint64_t generation, double volume);
    void setPan(int channel, std::uint64_t generation, double pan);
    double position(int channel, std::uint64_t generation) const;
    void stop(int channel, std::uint64_t generation);
    void complete(int channel, std::uint64_t generation);  // game thread, from the MainQueue
    void release(int channel);                          // game thread, channel not playing

    bool open_ = false;
    bool driverUp_ = false;  // SDL's audio subsystem, kept from a failed open until close
    bool muted_ = false;
    bool failureLogged_ = false;
    int frequency_ = 0, frameBytes_ = 0;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::uint64_t nextGeneration_ = 1;                  // never reset: old handles stay stale
    std::unordered_map<std::uint64_t, std::weak_ptr<SoundChannel>> playing_;  // by generation
};

}  // namespace platform
