/*
 * Every request passes through to the mixer system with the channel number and generation, so a
 * handle whose channel now serves another play changes nothing there.
 */
#include "platform/audio/SoundChannel.h"

#include <algorithm>

#include "platform/audio/SoundSystem.h"

namespace platform {

bool SoundChannel::isPlaying() const { return system_.isCurrent(channel_, generation_); }

void SoundChannel::setVolume(double volume) {
    volume_ = std::clamp(volume, 0.0, 1.0);
    system_.setVolume(channel_, generation_, volume_);
}

void SoundChannel::setPan(double pan) {
    pan_ = std::clamp(pan, -1.0, 1.0);
    system_.setPan(channel_, generation_, pan_);
}

double SoundChannel::position() const {
    // Once the play is no longer current, this returns the value left by stop(), by completion or
    // by the last query.
    if (system_.isCurrent(channel_, generation_)) lastPosition_ = system_.position(channel_, generation_);
    return lastPosition_;
}

void SoundChannel::stop() {
    if (!system_.isCurrent(channel_, generation_)) return;
    // Must come before the system's stop, which releases the slot; asked afterwards, position()
    // would give 0.
    lastPosition_ = system_.position(channel_, generation_);
    system_.stop(channel_, generation_);
}

}  // namespace platform
