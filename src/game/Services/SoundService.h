#pragma once
// Plays every sound and piece of music of the game. Each sound is a fixed SoundEntry of the
// table below; play() hands it to the channel group the entry names, which decides whether
// and when it starts. Two switches mute by volume, sounds (six groups) and music (one);
// they are kept in the local storage record "sound" and both are off while the
// application is in the background, without that reaching the record.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/Services/utils/SoundEntry.h"
#include "game/Services/utils/SoundGroup.h"
#include "platform/runtime/Runtime.h"

namespace platform {
class StorageRecord;
}

namespace tozzle {

class SoundService {
public:
    // ---- channel groups ----------------------------------------------------------------------
    static constexpr const char* CHANNEL_MUSIC = "channel_music";
    static constexpr const char* CHANNEL_SELECT = "channel_select";
    static constexpr const char* CHANNEL_EXPLOSION = "channel_explosion";
    static constexpr const char* CHANNEL_MATCH = "channel_match";
    static constexpr const char* CHANNEL_CONTROLS = "channel_controls";
    static constexpr const char* CHANNEL_INFO = "channel_info";
    static constexpr const char* CHANNEL_REMOVE = "channel_remove";

    static constexpr const char* RECORD_SOUND_ON = "soundOn";
    static constexpr const char* RECORD_MUSIC_ON = "musicOn";
    static constexpr const char* INVALID_CHANNEL = "Invalid channel group:";

    // ---- the sound table ---------------------------------------------------------------------
    static const SoundEntry SND_MAP, SND_GAMEFIELD, SND_TRANSITION;
    static const SoundEntry SND_CLICK_V1, SND_CLICK_V2, SND_LEVELEND, SND_SPLASHTIME, SND_MESSAGE;
    static const SoundEntry SND_BUYBARS, SND_BUYCOINS, SND_BUYLIVES, SND_LOOSE, SND_WIN;
    static const SoundEntry SND_GOALS_V1, SND_GOALS_V2, SND_GOALS_V3, SND_GOALS_V4, SND_GOALS_V5, SND_STAR;
    // The chain-step family, picked by number: byName("SND_EL_SELECT" + n).
    static const SoundEntry SND_EL_SELECT0, SND_EL_SELECT1, SND_EL_SELECT2, SND_EL_SELECT3, SND_EL_SELECT4;
    static const SoundEntry SND_EL_SELECT5, SND_EL_SELECT6, SND_EL_SELECT7, SND_EL_SELECT8, SND_EL_SELECT9;
    static const SoundEntry SND_EL_SELECT10, SND_EL_SELECT11, SND_EL_SELECT12, SND_EL_SELECT13, SND_EL_SELECT14;
    static const SoundEntry SND_LINEEXPL, SND_BOMBEXPL, SND_COLOREXPL, SND_MULTIPLEEXPL_V1, SND_MULTIPLEEXPL_V2;
    static const SoundEntry SND_MATCH7, SND_MATCH10, SND_MATCH14, SND_BOOSTER_APPEAR, SND_BOOSTERSELECT;
    static const SoundEntry SND_EL_DISAPPEAR, SND_EL_FALL, SND_OBSTACLE_V1, SND_OBSTACLE_V2, SND_OBSTACLE_V3;

    struct NamedEntry {
        const char* name;          // the constant's name, "SND_MAP"
        const SoundEntry* entry;
    };
    // The whole table in declaration order.
    static const std::vector<NamedEntry>& table();
    // The entry whose constant has that name, or nullptr.
    static const SoundEntry* byName(const std::string& constantName);

    // ---- the service -------------------------------------------------------------------------
    static SoundService& getInstance();
    static void reset();  // tests
    // Fails with "Singleton class, use getInstance()!" when one exists.
    SoundService();
    ~SoundService();
    SoundService(const SoundService&) = delete;
    SoundService& operator=(const SoundService&) = delete;

    void play(const SoundEntry& entry);
    void fadeDown(const SoundEntry& entry);
    void fadeDownChannel(const std::string& channel);

    bool soundOn() const { return _soundOn; }
    void setSoundOn(bool on);
    bool musicOn() const { return _musicOn; }
    void setMusicOn(bool on);

    // The group of that name, or nullptr.
    SoundGroup* group(const std::string& channel);

private:
    SoundGroup* groupOrLog(const std::string& channel);
    // Mute or unmute the groups without touching the record; false when nothing changed.
    bool switchSound(bool on);
    bool switchMusic(bool on);
    void store(const char* key, bool value);
    void storeBoth(bool soundOn, bool musicOn);
    void onAppActivate();
    void onAppDeacivate();

    std::map<std::string, std::unique_ptr<SoundGroup>> _channels;
    bool _soundOn = true;
    bool _musicOn = true;
    std::shared_ptr<platform::StorageRecord> _storageRef;
    std::optional<bool> _soundOnBeforeBackground;
    std::optional<bool> _musicOnBeforeBackground;
    platform::Runtime::ListenerId _activateListener;
    platform::Runtime::ListenerId _deactivateListener;
};

}  // namespace tozzle
