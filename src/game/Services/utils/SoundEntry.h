#pragma once
// One sound of the game's sound table: the asset name of its file, the channel group that
// plays it, how often it loops back to its start (0: once) and its volume (0 to 1).
#include <string>

namespace tozzle {

class SoundEntry {
public:
    SoundEntry(std::string key, std::string channel, int loop = 0, double volume = 1)
        : _key(std::move(key)), _channel(std::move(channel)), _loop(loop), _volume(volume) {}

    const std::string& key() const { return _key; }
    const std::string& channel() const { return _channel; }
    void setChannel(const std::string& channel) { _channel = channel; }
    int loop() const { return _loop; }
    double volume() const { return _volume; }

    // "{group:channel_music, key:snd_map, loop:9999, volume:1}"
    std::string toString() const;

    bool operator==(const SoundEntry&) const = default;

private:
    std::string _key;
    std::string _channel;
    int _loop;
    double _volume;
};

}  // namespace tozzle
