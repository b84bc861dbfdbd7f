#pragma once
// One channel group of the sound service: it starts at most one sound every 100 ms, keeps at
// most 3 sounds waiting (dropping the oldest), and plays at most `cap` of its sounds at once;
// a sound taken from the queue while the group is full is dropped. Its switch mutes by
// volume: a muted group goes on starting its sounds at volume 0, so music keeps its place.
//
// Starts are spaced on the application clock (Clock::getTimer) and the queue is worked off
// by one-shot runtime timers, so neither depends on the display clock; fades run on the
// display engine's shared clock.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/Services/utils/SoundEntry.h"

namespace platform {
class SoundChannel;
class Timer;
}  // namespace platform

namespace tozzle {

class SoundGroup {
public:
    static constexpr std::size_t DUMP_LENGTH = 3;        // sounds waiting at most
    static constexpr double MIN_DELAY_TIME = 100;        // ms between two starts
    static constexpr double FADE_TIME = 0.2;             // s, linear, on the shared clock

    struct Playing {
        SoundEntry entry;
        std::shared_ptr<platform::SoundChannel> channel;
    };

    SoundGroup(std::string key, int playChanelCount);
    ~SoundGroup();
    SoundGroup(const SoundGroup&) = delete;
    SoundGroup& operator=(const SoundGroup&) = delete;

    // Queues the entry and starts the oldest waiting one when more than 100 ms have passed
    // since the group's last start.
    void play(const SoundEntry& entry);
    // Fades out the group's sounds that play `entry`, or all of them when given none. They
    // stop counting against the cap at once and stop when the fade ends.
    void fadeDown(const SoundEntry* entry = nullptr);

    bool soundOn() const { return _soundOn; }
    void setSoundOn(bool on);

    const std::string& key() const { return _key; }
    int cap() const { return _playChanelCount; }
    // The sounds playing now, oldest first, and the entries waiting to start.
    const std::vector<Playing>& playing() const { return _channelDump; }
    const std::deque<SoundEntry>& waiting() const { return _soundDump; }

private:
    void playSoundFromDump();
    void onSoundComplete(const platform::SoundChannel* channel);
    void scheduleNextStart();

    std::string _key;
    int _playChanelCount;
    bool _soundOn = true;
    std::deque<SoundEntry> _soundDump;
    std::vector<Playing> _channelDump;
    double _lastPlayTime = 0;
    std::vector<std::unique_ptr<platform::Timer>> _timers;  // pending start steps
};

}  // namespace tozzle
