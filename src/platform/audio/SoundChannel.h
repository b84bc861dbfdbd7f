#pragma once
// One playback of a sound: a handle to the mixer channel it got. The handle stays valid
// after the playback ends; it then answers "not playing" and ignores changes, even when
// its mixer channel has since been reused by another play.
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class SoundSystem;

class SoundChannel {
public:
    bool isPlaying() const;                   // until its completion is delivered or it is stopped

    double volume() const { return volume_; }
    void setVolume(double volume);            // 0..1, applied at once while playing
    double pan() const { return pan_; }
    void setPan(double pan);                  // -1 left .. 0 centre .. 1 right

    // Milliseconds into the sound (its start time included; loops wrap around). After the
    // playback ends or is stopped, where it was then.
    double position() const;

    // Ends the playback at once. A stopped channel never reports completion.
    void stop();

    // Called on the game thread (from the MainQueue's drain) once the sound has played to
    // its end, loops included. Replacing it with an empty function stops listening.
    void setOnComplete(std::function<void()> onComplete) { onComplete_ = std::move(onComplete); }

    int mixerChannel() const { return channel_; }

private:
    friend class SoundSystem;
    SoundChannel(SoundSystem& system, int channel, std::uint64_t generation, double volume, double pan)
        : system_(system), channel_(channel), generation_(generation), volume_(volume), pan_(pan) {}

    SoundSystem& system_;
    int channel_;
    std::uint64_t generation_;                // which play of the mixer channel this is
    double volume_, pan_;
    double end_ = 0;                          // the sound's length: the position once it completes
    mutable double lastPosition_ = 0;
    std::function<void()> onComplete_;
};

}  // namespace platform
