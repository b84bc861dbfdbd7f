/*
 * Works off a short queue of sounds one start at a time. play queues an entry and, if the spacing
 * has passed, calls playSoundFromDump, which starts the oldest usable entry and sets a one-shot
 * timer to call it again. A started sound stays in _channelDump until its end report or fadeDown
 * removes it, and the cap counts that list.
 */
#include "game/Services/utils/SoundGroup.h"

#include <algorithm>

#include "game/Common/Resources/ResourceManager.h"
#include "platform/audio/SoundChannel.h"
#include "platform/audio/SoundSystem.h"
#include "platform/display/Engine.h"
#include "platform/display/Juggler.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Timer.h"

namespace tozzle {

namespace {
double now() { return static_cast<double>(platform::Clock::instance().getTimer()); }
}  // namespace

SoundGroup::SoundGroup(std::string key, int playChanelCount) : _key(std::move(key)), _playChanelCount(playChanelCount) {}

SoundGroup::~SoundGroup() {
    // The end callbacks point at this group, and a channel may outlive it through other owners.
    for (Playing& p : _channelDump) p.channel->setOnComplete({});
}

void SoundGroup::play(const SoundEntry& entry) {
    const double time = now();
    if (_soundDump.size() >= DUMP_LENGTH) _soundDump.pop_front();
    _soundDump.push_back(entry);
    // After a start at 1000, a call at 1050 only queues; the timer set by that start picks the
    // entry up at about 1100.
    if (time - _lastPlayTime > MIN_DELAY_TIME) playSoundFromDump();
}

void SoundGroup::playSoundFromDump() {
    while (!_soundDump.empty()) {
        SoundEntry entry = _soundDump.front();
        _soundDump.pop_front();
        if (static_cast<int>(_channelDump.size()) >= _playChanelCount) return;  // dropped

        auto sound = ResourceManager::am().getSound(entry.key());
        // A missing sound or a refused channel costs only its own entry; the next one is tried at
        // once.
        if (!sound) continue;
        auto channel = platform::SoundSystem::getInstance().play(sound, 0, entry.loop(), _soundOn ? entry.volume() : 0);
        if (!channel) continue;

        // Used only to recognise the channel; capturing the shared pointer would make the channel
        // keep itself alive.
        const platform::SoundChannel* handle = channel.get();
        channel->setOnComplete([this, handle] { onSoundComplete(handle); });
        _lastPlayTime = now();
        _channelDump.push_back({std::move(entry), std::move(channel)});
        scheduleNextStart();
        return;
    }
}

void SoundGroup::scheduleNextStart() {
    // A timer that has fired is done with; it may be the one running this very start step,
    // which Timer allows to go from inside its own callback.
    std::erase_if(_timers, [](const std::unique_ptr<platform::Timer>& t) { return !t->running(); });
    auto timer = std::make_unique<platform::Timer>(static_cast<std::int64_t>(MIN_DELAY_TIME), 1);
    timer->onTimer([this] { playSoundFromDump(); });
    timer->start();
    _timers.push_back(std::move(timer));
}

void SoundGroup::onSoundComplete(const platform::SoundChannel* channel) {
    std::erase_if(_channelDump, [channel](const Playing& p) { return p.channel.get() == channel; });
}

void SoundGroup::fadeDown(const SoundEntry* entry) {
    std::vector<std::shared_ptr<platform::SoundChannel>> fading;
    std::erase_if(_channelDump, [&](const Playing& p) {
        if (entry && !(p.entry == *entry)) return false;
        // Once off the list the channel is out of the destructor's reach, so its callback has to
        // go now.
        p.channel->setOnComplete({});
        fading.push_back(p.channel);
        return true;
    });
    platform::Engine* engine = platform::Engine::current();
    for (auto& channel : fading) {
        // Without an engine there is no juggler to run the fade.
        if (!engine) {
            channel->stop();
            continue;
        }
        platform::SoundChannel* c = channel.get();
        engine->juggler()
            .tween(channel, FADE_TIME)
            ->animate([c] { return c->volume(); }, [c](double v) { c->setVolume(v); }, 0)
            // The tween holds its target weakly; this keeps the channel until it is stopped.
            .setOnComplete([channel] { channel->stop(); });
    }
}

void SoundGroup::setSoundOn(bool on) {
    _soundOn = on;
    // Channels already fading are off this list, so switching sound on does not bring them back
    // up.
    for (Playing& p : _channelDump) p.channel->setVolume(on ? p.entry.volume() : 0);
}

}  // namespace tozzle
